#pragma once
// Owning wrappers for Win32 handles and scope guards for the calls that must be undone.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <utility>

namespace ui {

// Move-only owner of one handle; Traits gives the empty value and how to free it.
template <typename Traits>
class UniqueHandle {
public:
    using pointer = typename Traits::pointer;

    UniqueHandle() = default;
    explicit UniqueHandle(pointer h) : handle_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    pointer get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::invalid(); }
    pointer release() { return std::exchange(handle_, Traits::invalid()); }
    void reset(pointer h = Traits::invalid()) {
        pointer old = std::exchange(handle_, h);
        if (old != Traits::invalid()) Traits::close(old);
    }

private:
    pointer handle_ = Traits::invalid();
};

template <typename T, auto Close, T Invalid = T{}>
struct HandleTraits {
    using pointer = T;
    static T invalid() { return Invalid; }
    static void close(T h) { Close(h); }
};

inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void FreeItemIdList(LPITEMIDLIST p) { ::CoTaskMemFree(p); }

using UniqueDC = UniqueHandle<HandleTraits<HDC, ::DeleteDC>>;
using UniqueBitmap = UniqueHandle<HandleTraits<HBITMAP, DeleteGdiObject>>;
using UniquePen = UniqueHandle<HandleTraits<HPEN, DeleteGdiObject>>;
using UniqueBrush = UniqueHandle<HandleTraits<HBRUSH, DeleteGdiObject>>;
using UniqueFont = UniqueHandle<HandleTraits<HFONT, DeleteGdiObject>>;
using UniquePalette = UniqueHandle<HandleTraits<HPALETTE, DeleteGdiObject>>;
using UniqueRegion = UniqueHandle<HandleTraits<HRGN, DeleteGdiObject>>;
using UniqueIcon = UniqueHandle<HandleTraits<HICON, ::DestroyIcon>>;
using UniqueCursor = UniqueHandle<HandleTraits<HCURSOR, ::DestroyCursor>>;
using UniqueMenu = UniqueHandle<HandleTraits<HMENU, ::DestroyMenu>>;
using UniqueGlobal = UniqueHandle<HandleTraits<HGLOBAL, ::GlobalFree>>;
using UniqueImageList = UniqueHandle<HandleTraits<HIMAGELIST, ::ImageList_Destroy>>;
struct FileTraits {
    using pointer = HANDLE;
    static pointer invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { ::CloseHandle(h); }
};
using UniqueFile = UniqueHandle<FileTraits>;
inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
// Kernel objects whose "none" is null, such as a file mapping.
using UniqueKernelHandle = UniqueHandle<HandleTraits<HANDLE, CloseKernelHandle>>;
inline void UnmapView(const void* view) { ::UnmapViewOfFile(view); }
using UniqueMappedView = UniqueHandle<HandleTraits<const void*, UnmapView>>;
struct FindTraits {
    using pointer = HANDLE;
    static pointer invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { ::FindClose(h); }
};
using UniqueFind = UniqueHandle<FindTraits>;
using UniqueWindow = UniqueHandle<HandleTraits<HWND, ::DestroyWindow>>;
// Item id lists come from the shell allocator, which is the COM task allocator.
using UniqueItemIdList = UniqueHandle<HandleTraits<LPITEMIDLIST, FreeItemIdList>>;
// A string the shell hands over in the COM task allocator (a known folder's path).
inline void FreeTaskMemString(PWSTR p) { ::CoTaskMemFree(p); }
using UniqueTaskMemString = UniqueHandle<HandleTraits<PWSTR, FreeTaskMemString>>;

// Selects an object into a DC and puts the previous one back at scope end.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
    ~SelectObjectScope() { ::SelectObject(dc_, old_); }
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window's device context, released at scope end. GetDC gives the client area (a null
// window gives the screen); GetWindowDC the whole window, frame included, and the desktop
// window's covers the screen and shows every window on it.
template <HDC(WINAPI* Get)(HWND)>
class BasicWindowDC {
public:
    explicit BasicWindowDC(HWND wnd) : wnd_(wnd), dc_(Get(wnd)) {}
    ~BasicWindowDC() {
        if (dc_) ::ReleaseDC(wnd_, dc_);
    }
    BasicWindowDC(const BasicWindowDC&) = delete;
    BasicWindowDC& operator=(const BasicWindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};
using WindowDC = BasicWindowDC<::GetDC>;
using WindowFrameDC = BasicWindowDC<::GetWindowDC>;

// BeginPaint / EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND wnd) : wnd_(wnd) { dc_ = ::BeginPaint(wnd, &ps_); }
    ~PaintScope() { ::EndPaint(wnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    const RECT& rect() const { return ps_.rcPaint; }

private:
    HWND wnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// GlobalLock / GlobalUnlock.
template <typename T>
class GlobalLockScope {
public:
    explicit GlobalLockScope(HGLOBAL mem) : mem_(mem), data_(static_cast<T*>(::GlobalLock(mem))) {}
    ~GlobalLockScope() {
        if (data_) ::GlobalUnlock(mem_);
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;
    T* get() const { return data_; }

private:
    HGLOBAL mem_;
    T* data_;
};

// Owning COM interface pointer.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** put() {
        reset();
        return &p_;
    }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

private:
    T* p_ = nullptr;
};

}  // namespace ui
