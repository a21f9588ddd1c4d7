; Checks MachinePathWithout of the installer (data/windows/MachinePath.nsh) over a table of PATHs
; and folders: run by tests/windows/installer_test.sh under Wine, it writes one line per case into
; machine_path_results.txt beside itself, "ok NAME" or "FAIL NAME: ...", and "done" at the end.
;
; makensis -DMACHINE_PATH_NSH=data/windows/MachinePath.nsh -DOUTFILE=... machine_path_test.nsi

Unicode true
Target amd64-unicode
!include LogicLib.nsh
!include "${MACHINE_PATH_NSH}"

OutFile "${OUTFILE}"
RequestExecutionLevel user
SilentInstall silent

Var results

; MachinePathWithout of PATH and FOLDER must give EXPECTED, letter for letter, and COUNT.
!macro CASE NAME PATH FOLDER EXPECTED COUNT
  StrCpy $R0 "${PATH}"
  StrCpy $R1 "${FOLDER}"
  Call MachinePathWithout
  ${If} $R0 S== "${EXPECTED}"
  ${AndIf} $R2 = ${COUNT}
    FileWrite $results "ok ${NAME}$\r$\n"
  ${Else}
    FileWrite $results \
      "FAIL ${NAME}: gave '$R0' ($R2 removed), expected '${EXPECTED}' (${COUNT})$\r$\n"
  ${EndIf}
!macroend

!define FOLDER "C:\Program Files\Brelvik Code Calculator"

Section
  FileOpen $results "$EXEDIR\machine_path_results.txt" w
  !insertmacro CASE "the only entry" "${FOLDER}" "${FOLDER}" "" 1
  !insertmacro CASE "the last entry" "C:\A;${FOLDER}" "${FOLDER}" "C:\A" 1
  !insertmacro CASE "the first entry" "${FOLDER};C:\A" "${FOLDER}" "C:\A" 1
  !insertmacro CASE "between two" "C:\A;${FOLDER};C:\C" "${FOLDER}" "C:\A;C:\C" 1
  !insertmacro CASE "in other letter case" "C:\a;c:\program files\BRELVIK code calculator;C:\C" \
    "${FOLDER}" "C:\a;C:\C" 1
  !insertmacro CASE "with a trailing backslash" "C:\A;${FOLDER}\;C:\C" "${FOLDER}" "C:\A;C:\C" 1
  !insertmacro CASE "twice" "${FOLDER};C:\A;${FOLDER}" "${FOLDER}" "C:\A" 2
  !insertmacro CASE "absent, empty entries kept" ";C:\A;;C:\C;" "${FOLDER}" ";C:\A;;C:\C;" 0
  !insertmacro CASE "an empty entry before it" "C:\A;;${FOLDER}" "${FOLDER}" "C:\A;" 1
  !insertmacro CASE "a trailing semicolon after it" "C:\A;${FOLDER};" "${FOLDER}" "C:\A;" 1
  !insertmacro CASE "longer names kept" \
    "${FOLDER} 2;${FOLDER}\bin;D:\Program Files\Brelvik Code Calculator" "${FOLDER}" \
    "${FOLDER} 2;${FOLDER}\bin;D:\Program Files\Brelvik Code Calculator" 0
  !insertmacro CASE "variables kept unexpanded" \
    "%SystemRoot%\system32;%SystemRoot%;${FOLDER}" "${FOLDER}" \
    "%SystemRoot%\system32;%SystemRoot%" 1
  !insertmacro CASE "an empty PATH" "" "${FOLDER}" "" 0
  FileWrite $results "done$\r$\n"
  FileClose $results
SectionEnd
