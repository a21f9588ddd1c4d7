; The PATH of all users (the machine's environment) for the installer of Brelvik Code Calculator:
; its folder added, and removed again by the uninstaller, every other entry left as it was.
;
; NSIS holds a string in at most NSIS_MAX_STRLEN characters (1024 in Debian's makensis, see
; "makensis -HDRINFO"). A longer registry value reads as an empty string with the error flag
; set, or (under Wine) cut short to NSIS_MAX_STRLEN - 2 characters without it. So a PATH is only
; changed when it reads whole at up to MACHINE_PATH_MAX characters and stays within that
; length: a longer one is left alone rather than written back cut short.
;
; Functions (the uninstaller's are named un.*):
;   MachinePathWithout      $R0 a PATH, $R1 a folder; returns $R0 without the entries naming
;                           that folder, $R2 how many there were
;   AddToMachinePath        adds $INSTDIR; returns $0 "added", "present" or "left"
;   un.RemoveFromMachinePath  removes $INSTDIR; returns $0 "removed", "absent" or "left"
; "left" means that the PATH could not be changed safely and was left as it was.

!include LogicLib.nsh
!include WinMessages.nsh

!define MACHINE_ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; The longest PATH that is read as whole and written.
!define /math MACHINE_PATH_MAX ${NSIS_MAX_STRLEN} - 3

; The entries of a PATH are parted by semicolons; an entry names the folder when it equals it
; in any letter case, with or without a trailing backslash. Empty entries and every other one
; are kept as they stand.
!macro MACHINE_PATH_WITHOUT_FUNCTION UN
Function ${UN}MachinePathWithout
  Push $R3 ; where the current entry starts
  Push $R4 ; the position
  Push $R5 ; the character there, then the entry
  Push $R6 ; the PATH without the folder
  Push $R7 ; whether an entry has been kept, so that the next one needs a semicolon
  Push $R8 ; the entry's last character
  StrCpy $R3 0
  StrCpy $R4 0
  StrCpy $R6 ""
  StrCpy $R7 0
  StrCpy $R2 0
  ${Do}
    StrCpy $R5 $R0 1 $R4
    ${If} $R5 == ";"
    ${OrIf} $R5 == ""
      Push $R5
      IntOp $R5 $R4 - $R3
      StrCpy $R5 $R0 $R5 $R3
      Push $R5
      ${If} $R5 != ""
        StrCpy $R8 $R5 1 -1
        ${If} $R8 == "\"
          StrCpy $R5 $R5 -1
        ${EndIf}
      ${EndIf}
      ${If} $R5 == $R1
        Pop $R5
        IntOp $R2 $R2 + 1
      ${Else}
        Pop $R5
        ${If} $R7 = 1
          StrCpy $R6 "$R6;"
        ${EndIf}
        StrCpy $R6 "$R6$R5"
        StrCpy $R7 1
      ${EndIf}
      Pop $R5
      ${If} $R5 == ""
        ${ExitDo}
      ${EndIf}
      IntOp $R3 $R4 + 1
    ${EndIf}
    IntOp $R4 $R4 + 1
  ${Loop}
  StrCpy $R0 $R6
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
FunctionEnd
!macroend

; The machine's PATH into $R0, and $R9 1 if it read whole within MACHINE_PATH_MAX, else 0.
!macro MACHINE_PATH_READ
  ClearErrors
  ReadRegStr $R0 HKLM "${MACHINE_ENVIRONMENT_KEY}" "Path"
  StrCpy $R9 1
  ${If} ${Errors}
    StrCpy $R9 0
  ${Else}
    StrLen $R2 $R0
    ${If} $R2 > ${MACHINE_PATH_MAX}
      StrCpy $R9 0
    ${EndIf}
  ${EndIf}
!macroend

!macro MACHINE_PATH_WRITE
  WriteRegExpandStr HKLM "${MACHINE_ENVIRONMENT_KEY}" "Path" $R0
  ; Explorer, and the programs it starts from now on, read the environment anew.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

!insertmacro MACHINE_PATH_WITHOUT_FUNCTION ""
!insertmacro MACHINE_PATH_WITHOUT_FUNCTION "un."

Function AddToMachinePath
  Push $R0
  Push $R1
  Push $R2
  Push $R9
  StrCpy $0 "left"
  !insertmacro MACHINE_PATH_READ
  ${If} $R9 = 1
    Push $R0
    StrCpy $R1 $INSTDIR
    Call MachinePathWithout
    Pop $R0
    ${If} $R2 > 0
      StrCpy $0 "present"
    ${Else}
      StrLen $R1 $R0
      StrLen $R2 $INSTDIR
      IntOp $R1 $R1 + $R2
      IntOp $R1 $R1 + 1
      ${If} $R1 <= ${MACHINE_PATH_MAX}
        ${If} $R0 == ""
          StrCpy $R0 $INSTDIR
        ${Else}
          StrCpy $R2 $R0 1 -1
          ${If} $R2 == ";"
            StrCpy $R0 "$R0$INSTDIR"
          ${Else}
            StrCpy $R0 "$R0;$INSTDIR"
          ${EndIf}
        ${EndIf}
        !insertmacro MACHINE_PATH_WRITE
        StrCpy $0 "added"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $R9
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

Function un.RemoveFromMachinePath
  Push $R0
  Push $R1
  Push $R2
  Push $R9
  StrCpy $0 "left"
  !insertmacro MACHINE_PATH_READ
  ${If} $R9 = 1
    StrCpy $R1 $INSTDIR
    Call un.MachinePathWithout
    ${If} $R2 > 0
      !insertmacro MACHINE_PATH_WRITE
      StrCpy $0 "removed"
    ${Else}
      StrCpy $0 "absent"
    ${EndIf}
  ${EndIf}
  Pop $R9
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
