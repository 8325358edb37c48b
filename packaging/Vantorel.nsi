; The installer: for the current user only, without administrator rights.
;   makensis -DVERSION=x.y.z -DPUBLISHER=name -DCOPYRIGHT=text -DFILES=folder -DOUTFILE=setup.exe [-DSIGN=sign.sh] Vantorel.nsi
; FILES holds Vantorel.exe, README.txt and THIRD-PARTY-NOTICES.txt; their dates go into the
; installer, so the same files with the same dates give the same installer.
; Silent use: setup.exe /S [/STARTUP] [/D=folder]; /STARTUP ticks "start with Windows".
; Running copies are closed first, as their close box would close them (they write their
; settings and history), and a silent install starts the installed program again if one was
; running. Exit status 2 when one does not end, or a file cannot be written: then no new
; version is recorded. A portable copy found (closed, or started by the Run entry) is named
; to the installed program, whose first start takes copies of its settings and history.
; The uninstaller removes the program, its shortcut, its uninstall entry and its own Run
; entry, and leaves the user's settings, history and recorded images where they are.
; An x64 installer for an x64 program (it also runs where only 64-bit Wine is installed).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorel"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Vantorel"
; Task Manager's switch for the Run entry (12 bytes: 2 and zeros for on).
!define APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"

Name "Vantorel"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vantorel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vantorel ${VERSION}"
; With a certificate, the uninstaller is signed as it is made here, and then the installer:
; what is installed later is that very file.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"'
  !finalize '"${SIGN}" "%1"'
!endif
; A file that cannot be written fails the installation; never "ignore", silent or not.
AllowSkipFiles off

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Vantorel"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=0 "FileDescription" "Vantorel ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vantorel.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString ProgramSection ${LANG_JAPANESE} "Vantorel (プログラム、スタートメニュー)"
LangString ProgramSection ${LANG_ENGLISH} "Vantorel (program, Start menu)"
LangString StartupSection ${LANG_JAPANESE} "Windows 起動時に実行"
LangString StartupSection ${LANG_ENGLISH} "Start with Windows"
LangString CannotClose ${LANG_JAPANESE} "実行中の Vantorel を終了できませんでした。Vantorel を終了してから、もう一度実行してください。"
LangString CannotClose ${LANG_ENGLISH} "The running Vantorel did not exit. Exit Vantorel, then run this again."
LangString CannotRemove ${LANG_JAPANESE} "Vantorel.exe を削除できませんでした。Vantorel を終了してから、もう一度実行してください。"
LangString CannotRemove ${LANG_ENGLISH} "Vantorel.exe could not be removed. Exit Vantorel, then run this again."

Var ProgramWasRunning
; The folder of a portable copy (an unpacked zip) that was closed.
Var PortableFolder

; Closes the copy of the program running from the installation folder, and with ALL 1 also
; copies running from elsewhere (a portable copy whose user now installs), the way its close
; box does, so that it writes its settings and history; waits for each to end (30 s at most).
; When one does not end, says so and quits with status 2, nothing changed.
!macro CLOSE_RUNNING_COPIES PREFIX ALL
Function ${PREFIX}CloseRunningCopies
  StrCpy $ProgramWasRunning 0
  StrCpy $PortableFolder ""
  StrCpy $R0 0
  ${Do}
    FindWindow $R0 "TVantorelForm" "" 0 $R0
    ${If} $R0 == 0
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p R0, *i .R1)'
    ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x101000, i 0, i R1) p .R2'
    ${If} $R2 != 0
      StrCpy $R3 ""
      System::Call 'kernel32::QueryFullProcessImageNameW(p R2, i 0, w .R3, *i ${NSIS_MAX_STRLEN})'
      ${If} $R3 == "$INSTDIR\Vantorel.exe"
      ${OrIf} ${ALL} == 1
        ${If} $R3 != "$INSTDIR\Vantorel.exe"
        ${AndIf} $PortableFolder == ""
          ${GetParent} $R3 $PortableFolder
        ${EndIf}
        System::Call 'user32::PostMessageW(p R0, i ${WM_CLOSE}, p 0, p 0)'
        System::Call 'kernel32::WaitForSingleObject(p R2, i 30000) i .R4'
        System::Call 'kernel32::CloseHandle(p R2)'
        ${If} $R4 != 0
          MessageBox MB_OK|MB_ICONSTOP "$(CannotClose)" /SD IDOK
          SetErrorLevel 2
          Quit
        ${EndIf}
        StrCpy $ProgramWasRunning 1
        ; The list of windows changed: from the start again.
        StrCpy $R0 0
        ${Continue}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p R2)'
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_COPIES "" 1
!insertmacro CLOSE_RUNNING_COPIES "un." 0

; Names to the installed program, for its first start, a portable copy whose settings and
; history it may take copies of: the one closed, or the one the Run entry starts. Only when
; this user has no settings of the installed program yet.
Function NamePortableCopy
  IfFileExists "$APPDATA\Vantorel\Vantorel.INI" done
  ${If} $PortableFolder == ""
    ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
    StrCpy $1 $0 1
    ${If} $1 == '"'
      StrCpy $0 $0 "" 1
      StrCpy $0 $0 -1
    ${EndIf}
    ${If} $0 != ""
    ${AndIf} $0 != "$INSTDIR\Vantorel.exe"
    ${AndIf} ${FileExists} $0
      ${GetParent} $0 $PortableFolder
    ${EndIf}
  ${EndIf}
  ${If} $PortableFolder != ""
  ${AndIf} ${FileExists} "$PortableFolder\Vantorel.INI"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "PortableCopy" "$PortableFolder\"
  ${EndIf}
  done:
FunctionEnd

Section "$(ProgramSection)" ProgramSection
  SectionIn RO
  SetShellVarContext current
  Call CloseRunningCopies
  SetOutPath "$INSTDIR"
  File "${FILES}/Vantorel.exe"
  File "${FILES}/README.txt"
  File "${FILES}/THIRD-PARTY-NOTICES.txt"
  ; Its presence also tells the program to keep the user's files per user, outside this folder.
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Vantorel.lnk" "$INSTDIR\Vantorel.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vantorel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vantorel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  ; Before the start-with-Windows box replaces the Run entry.
  Call NamePortableCopy
SectionEnd

; The same entry the program's own menu item writes; it replaces one for an older place.
Section /o "$(StartupSection)" StartupSection
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\Vantorel.exe"'
  WriteRegBin HKCU "${APPROVED_KEY}" "${RUN_VALUE}" 020000000000000000000000
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/STARTUP" $1
  IfErrors +2
    !insertmacro SelectSection ${StartupSection}
FunctionEnd

; A silent upgrade starts the program again if it was running (with a window, the finish
; page's box does).
Function .onInstSuccess
  ${If} ${Silent}
  ${AndIf} $ProgramWasRunning == 1
    Exec '"$INSTDIR\Vantorel.exe"'
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningCopies
  ; The program first: while it cannot go, the rest stays as it is.
  ClearErrors
  Delete "$INSTDIR\Vantorel.exe"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$(CannotRemove)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ; Only the entry that starts this copy: one for another copy is not ours to remove.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  StrCmp $0 '"$INSTDIR\Vantorel.exe"' 0 +3
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    DeleteRegValue HKCU "${APPROVED_KEY}" "${RUN_VALUE}"
  Delete "$SMPROGRAMS\Vantorel.lnk"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Not /r: whatever the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
