; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: Vantorel into Program Files, a Start-menu entry and an uninstaller
; registered with Windows. /S installs and uninstalls without questions.
;
; makensis -DVERSION=0.1.0 -DSTAGE=folder-with-the-files -DOUTFILE=setup.exe vantorel.nsi

; A 64-bit installer for the 64-bit programs (Unicode, as every amd64 target is): it runs
; wherever they can, and under a Wine that has no 32-bit side.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorel"

Name "Vantorel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vantorel"
RequestExecutionLevel admin
BrandingText "Vantorel ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Vantorel"
VIAddVersionKey "FileDescription" "Vantorel ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GNU General Public License, version 3 or later"

!define MUI_ICON "${STAGE}\vantorel.ico"
!define MUI_UNICON "${STAGE}\vantorel.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Vantorel"
    SetOutPath "$INSTDIR"
    File "${STAGE}\vantorel.exe"
    File "${STAGE}\vantorel-cli.exe"
    File "${STAGE}\LICENSE.txt"
    File "${STAGE}\FONTS.txt"
    File "${STAGE}\README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "$SMPROGRAMS\Vantorel"
    CreateShortcut "$SMPROGRAMS\Vantorel\Vantorel.lnk" "$INSTDIR\vantorel.exe"
    CreateShortcut "$SMPROGRAMS\Vantorel\Uninstall Vantorel.lnk" "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vantorel"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Vantorel developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantorel.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$INSTDIR\vantorel.exe"
    Delete "$INSTDIR\vantorel-cli.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\FONTS.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Vantorel\Vantorel.lnk"
    Delete "$SMPROGRAMS\Vantorel\Uninstall Vantorel.lnk"
    RMDir "$SMPROGRAMS\Vantorel"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
