; The installer of Brelvik Code Calculator for 64-bit Windows: both programs, per machine, into
; Program Files, with a Start-menu entry and an uninstaller in Windows' list of programs.
; "setup.exe /S" installs without questions, "uninstall.exe /S" removes without questions.
;
; Made by scripts/build-windows.sh, which defines:
;   VERSION      the program's version, e.g. 1.10
;   VERSION4     the same in four numbers, e.g. 1.10.0.0
;   OUTFILE      the installer to write
;   FILES        an .nsh file with the macros BRELVIK_INSTALL_FILES and BRELVIK_UNINSTALL_FILES,
;                listing the files of the portable folder
;   LICENSE      the program's licence, shown first
;   THIRD_PARTY  the licences of Qt and the MinGW-w64 runtime, shown second
;   ICON         the application icon

Unicode true
Target amd64-unicode

!include MUI2.nsh
!include FileFunc.nsh

!define APP_NAME "Brelvik Code Calculator"
!define APP_PUBLISHER "The Brelvik Calculator maintainers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BrelvikCalc"
!define START_MENU_LINK "$SMPROGRAMS\${APP_NAME}.lnk"

!include "${FILES}"

Name "${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP_NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${APP_PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP_NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${APP_PUBLISHER}, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_PAGE_HEADER_TEXT "Licences of the libraries"
!define MUI_PAGE_HEADER_SUBTEXT \
  "Qt and the MinGW-w64 runtime come with the program under their own licences."
!define MUI_LICENSEPAGE_TEXT_TOP "Press Page Down to see the rest of the licences."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "They are installed with the program, in its folder licenses."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${THIRD_PARTY}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\brelvik-calc.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Per machine, in the 64-bit views of the registry and of Program Files.
Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Install"
  !insertmacro BRELVIK_INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${START_MENU_LINK}" "$INSTDIR\brelvik-calc.exe" "" "$INSTDIR\brelvik-calc.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${APP_PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brelvik-calc.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "${START_MENU_LINK}"
  !insertmacro BRELVIK_UNINSTALL_FILES
  Delete "$INSTDIR\uninstall.exe"
  ; Only if empty: files the user put there stay.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
