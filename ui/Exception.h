#pragma once
#include <stdexcept>
#include <string>

namespace ui {

// The program's error: carries the message shown to the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(std::wstring message) : std::runtime_error("ui::Exception"), message_(std::move(message)) {}
    const std::wstring& Message() const { return message_; }

private:
    std::wstring message_;
};

}  // namespace ui
