; The per-user installer of libro for Windows: no elevation, installed into
; %LOCALAPPDATA%\Programs\libro, that folder put on the user's PATH, libro
; in the user's Start menu, and an entry under Apps for the uninstaller,
; which takes all of it away again. It speaks Italian or English, as the
; system does, and English where the system speaks neither.
; Built by the `installer` target, which defines:
;   VERSION    the release, 1.2.3        PUBLISHER  who makes it
;   COPYRIGHT  the license's line         STAGE      the folder of the files
;   SIZE_KB    their size, in KiB         OUTFILE    the installer to write
;   DESCRIPTION  what libro does, shown beside its Start-menu entry
; and, to sign the uninstaller and the installer, SIGN: the command that
; signs the file given in its place.
Unicode true
; A 64-bit installer, like the program: a 32-bit one would need the 32-bit
; layer of Windows (and of wine) for itself alone.
Target amd64-unicode
; The files keep no date of their own: the installer is the same bytes from
; every build of one release.
SetDateSave off
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\libro"
; In the user's own Start menu, as the install is the user's alone.
!define START_MENU_FOLDER "$SMPROGRAMS\libro"

Name "libro ${VERSION}"
; The footer of every page names libro, not the tool that made it.
BrandingText "libro ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\libro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" InstallLocation
ShowInstDetails show
ShowUninstDetails show

!ifdef SIGN
  ; Each signed as makensis writes it, the uninstaller before the installer
  ; packs it; a signature that fails stops the build.
  !uninstfinalize `${SIGN}` = 0
  !finalize `${SIGN}` = 0
!endif

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 ProductName "libro"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "libro ${VERSION} installer"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 LegalCopyright "${COPYRIGHT}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page says how to start what was installed.
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one spoken where the system's is not here.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Italian"

LangString FinishText ${LANG_ENGLISH} \
  "libro is installed.$\r$\n$\r$\nTo start it, choose libro in the Start menu, or type libro in a new terminal (cmd or PowerShell)."
LangString FinishText ${LANG_ITALIAN} \
  "libro è installato.$\r$\n$\r$\nPer avviarlo, scegli libro nel menu Start, oppure scrivi libro in un nuovo terminale (cmd o PowerShell)."
LangString PathHeld ${LANG_ENGLISH} "$INSTDIR is on the PATH already."
LangString PathHeld ${LANG_ITALIAN} "$INSTDIR è già nel PATH."
LangString PathTooLong ${LANG_ENGLISH} "Your PATH is too long for the installer to change it."
LangString PathTooLong ${LANG_ITALIAN} "Il tuo PATH è troppo lungo perché l'installazione possa cambiarlo."
LangString AddToPathYourself ${LANG_ENGLISH} \
  "To run libro from any folder, add $INSTDIR to it yourself."
LangString AddToPathYourself ${LANG_ITALIAN} \
  "Per avviare libro da qualsiasi cartella, aggiungi tu $INSTDIR al PATH."

; The user's PATH, read into $R0. NSIS holds strings of ${NSIS_MAX_STRLEN}
; characters at most, and reads a longer value as none at all, so a PATH
; that cannot be read whole is never written: $R1 is "absent" when there is
; no PATH, "unreadable" when it cannot be read, "read" otherwise.
!macro ReadUserPath
  ClearErrors
  ReadRegStr $R0 HKCU Environment Path
  StrCpy $R1 read
  ${If} ${Errors}
    StrCpy $R1 absent
    StrCpy $R2 0
    ${Do}
      ClearErrors
      EnumRegValue $R3 HKCU Environment $R2
      ${If} ${Errors}
      ${OrIf} $R3 == ""
        ${ExitDo}
      ${EndIf}
      ${If} $R3 == Path
        StrCpy $R1 unreadable
        ${ExitDo}
      ${EndIf}
      IntOp $R2 $R2 + 1
    ${Loop}
  ${EndIf}
!macroend

; Sets $R6 to the PATH in $R0 without its entries naming the install folder
; (Windows compares paths ignoring case, as StrCmp does), and $R4 to "yes"
; when there was one. Every other entry is kept as it is, empty ones too,
; so that taking away what the installer appended gives the PATH back
; exactly.
!macro FilterPathFunction un
Function ${un}FilterPath
  StrCpy $R6 ""
  StrCpy $R4 no
  StrCpy $R7 0
  StrCpy $R2 $R0
  ${Do}
    StrLen $R5 $R2
    StrCpy $R3 0
    ${Do}
      ${IfThen} $R3 >= $R5 ${|} ${ExitDo} ${|}
      StrCpy $R8 $R2 1 $R3
      ${IfThen} $R8 == ";" ${|} ${ExitDo} ${|}
      IntOp $R3 $R3 + 1
    ${Loop}
    StrCpy $R8 $R2 $R3
    ${If} $R8 == $INSTDIR
      StrCpy $R4 yes
    ${ElseIf} $R7 == 0
      StrCpy $R6 $R8
      StrCpy $R7 1
    ${Else}
      StrCpy $R6 "$R6;$R8"
    ${EndIf}
    ${IfThen} $R3 >= $R5 ${|} ${ExitDo} ${|}
    IntOp $R3 $R3 + 1
    StrCpy $R2 $R2 "" $R3
  ${Loop}
FunctionEnd
!macroend
!insertmacro FilterPathFunction ""
!insertmacro FilterPathFunction un.

!macro TellWindowsOfNewPath
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
!macroend

Section
  ; The folder that holds the install folder (Programs, at first) goes with
  ; it when the installer made it.
  ${GetParent} $INSTDIR $R9
  ${If} ${FileExists} "$R9\*.*"
    StrCpy $R9 ""
  ${EndIf}
  SetOutPath $INSTDIR
  File "${STAGE}/libro.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; Opened from the Start menu, libro has a console of its own, which it
  ; keeps until Enter once the record is shown.
  CreateDirectory "${START_MENU_FOLDER}"
  CreateShortcut "${START_MENU_FOLDER}\libro.lnk" "$INSTDIR\libro.exe" "" "$INSTDIR\libro.exe" 0 \
    SW_SHOWNORMAL "" "${DESCRIPTION}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "libro"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\libro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" EstimatedSize ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
  ${If} $R9 != ""
    WriteRegStr HKCU "${UNINSTALL_KEY}" ParentCreated $R9
  ${EndIf}

  ; On the PATH, also when installed silently with /S; what the uninstaller
  ; needs to give the PATH back as it was is kept beside its entry.
  !insertmacro ReadUserPath
  ${If} $R1 == absent
    WriteRegExpandStr HKCU Environment Path $INSTDIR
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" PathCreated 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" PathAdded 1
    !insertmacro TellWindowsOfNewPath
  ${ElseIf} $R1 == read
    Call FilterPath
    ; The longest string NSIS holds is one character short of its limit.
    StrLen $R2 $R0
    StrLen $R3 $INSTDIR
    IntOp $R2 $R2 + $R3
    IntOp $R2 $R2 + 1
    ${If} $R4 == yes
      DetailPrint "$(PathHeld)"
    ${ElseIf} $R2 >= ${NSIS_MAX_STRLEN}
      StrCpy $R1 unreadable
    ${Else}
      ; An empty PATH takes the folder alone, with no empty entry before it.
      StrCpy $R5 "$R0;$INSTDIR"
      ${IfThen} $R0 == "" ${|} StrCpy $R5 $INSTDIR ${|}
      WriteRegExpandStr HKCU Environment Path $R5
      WriteRegDWORD HKCU "${UNINSTALL_KEY}" PathAdded 1
      !insertmacro TellWindowsOfNewPath
    ${EndIf}
  ${EndIf}
  ${If} $R1 == unreadable
    DetailPrint "$(PathTooLong)"
    MessageBox MB_ICONINFORMATION|MB_OK "$(PathTooLong) $(AddToPathYourself)" /SD IDOK
  ${EndIf}
SectionEnd

Section Uninstall
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" PathAdded
  ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" PathCreated
  ReadRegStr $2 HKCU "${UNINSTALL_KEY}" ParentCreated
  !insertmacro ReadUserPath
  ${If} $0 == 1
  ${AndIf} $R1 == read
    Call un.FilterPath
    ${If} $R4 == yes
      ${If} $R6 == ""
      ${AndIf} $1 == 1
        DeleteRegValue HKCU Environment Path
      ${Else}
        WriteRegExpandStr HKCU Environment Path $R6
      ${EndIf}
      !insertmacro TellWindowsOfNewPath
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "${START_MENU_FOLDER}\libro.lnk"
  RMDir "${START_MENU_FOLDER}"

  Delete "$INSTDIR\libro.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  ; Run as its copy, the uninstaller that started it may not have ended yet,
  ; and a program that runs cannot be deleted: it is tried again, for up to
  ; five seconds.
  StrCpy $3 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\Uninstall.exe"
    ${IfNot} ${Errors}
    ${OrIf} $EXEDIR == $INSTDIR
    ${OrIf} $3 >= 50
      ${ExitDo}
    ${EndIf}
    Sleep 100
    IntOp $3 $3 + 1
  ${Loop}
  ; Only when empty: whatever else the user put there stays.
  RMDir $INSTDIR
  ${If} $2 != ""
    RMDir $2
  ${EndIf}
SectionEnd

; The uninstaller runs from a copy of itself in the temporary folder, as no
; program can delete itself while it runs, nor may a user's program leave it
; to the next start of Windows. Once it has ended, a batch file run without
; a window deletes that copy and its folder, trying again while the copy
; still runs, and then itself. It is named after a file that GetTempFileName
; makes as it names it, so that no other uninstall shares the name, nor can a
; file left there stop this one.
Function un.onUninstSuccess
  ${If} $EXEDIR != $INSTDIR
    GetTempFileName $2
    StrCpy $0 "$2.cmd"
    FileOpen $1 $0 w
    FileWrite $1 '@echo off$\r$\ncd /d "$TEMP"$\r$\nset tries=0$\r$\n:again$\r$\n'
    FileWrite $1 'del /f /q "$EXEPATH" 2>nul$\r$\nrmdir "$EXEDIR" 2>nul$\r$\n'
    FileWrite $1 'set /a tries+=1$\r$\n'
    FileWrite $1 'if exist "$EXEDIR" if %tries% lss 60 (ping -n 2 127.0.0.1 >nul & goto again)$\r$\n'
    FileWrite $1 'del "$2" & del "%~f0"$\r$\n'
    FileClose $1
    ; Started from the temporary folder, neither cmd nor its console holds
    ; the copy's folder as its current one, which would keep it there.
    SetOutPath $TEMP
    ExecShell open "$SYSDIR\cmd.exe" '/d /q /c "$0"' SW_HIDE
  ${EndIf}
FunctionEnd
