; The Windows installer of Fitmark, Stowadd, the class sheet and the command-line tools (scripts/package-windows.sh
; builds it with makensis), one for each build: for the current user without administrator rights, in the user's
; own programs folder, or with them for all users, in Program Files. /S installs silently, /CurrentUser and
; /AllUsers choose the mode; the uninstaller takes the same switches and removes exactly what was installed.
;
; Given by the packaging script: VERSION (1.0), ARCH (win64 or win32, the programs' build), STAGE (the folder of
; the portable download), ICON (Fitmark's .ico), OUTFILE, SIZE_KB, FILE_LIST and REMOVE_LIST (the File and the
; Delete lines of every file and folder in STAGE).
;
; The 64-bit installer is a 64-bit program, which 32-bit Windows does not start. The 32-bit one runs everywhere
; but installs only on 32-bit Windows: on 64-bit Windows it names the 64-bit download and changes nothing.

Unicode true
!if ${ARCH} == win64
Target amd64-unicode
!else
Target x86-unicode
!endif
SetCompressor /SOLID lzma

!define PRODUCT "Fitmark"
!define PUBLISHER "Fitmark"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fitmark"
!define SETTINGS_KEY "Software\Fitmark"
!define ARCHIVE_TYPE "Fitmark.StowboxArchive"
!define BOOK_TYPE "Fitmark.ClassBook"
!define CLASS_SHEET_APP "Applications\fitmark-class.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "See LICENSE.txt"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!if ${ARCH} == win64
!define MULTIUSER_USE_PROGRAMFILES64
!endif
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\fitmark.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Fitmark"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
!if ${ARCH} == win32
    ${If} ${RunningX64}
        MessageBox MB_ICONSTOP "This is the download for 32-bit Windows. This PC runs 64-bit Windows: install \
            fitmark-${VERSION}-win64-setup.exe." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
!endif
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The system redraws file icons once it is told that a file type changed.
!macro NotifyFileTypes
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

!macro FindRunning EXE
    ${If} ${FileExists} "$INSTDIR\${EXE}"
        ClearErrors
        FileOpen $0 "$INSTDIR\${EXE}" a
        ${If} ${Errors}
            StrCpy $R0 "$R0$\r$\n    ${EXE}"
        ${Else}
            FileClose $0
        ${EndIf}
    ${EndIf}
!macroend

; The programs of an install that are running now, by name, one per line in $R0 (empty when none runs): Windows keeps
; a running program's file open, so that it can be neither replaced nor deleted, and opening it for writing fails.
Function FindRunningPrograms
    StrCpy $R0 ""
    !insertmacro FindRunning "fitmark.exe"
    !insertmacro FindRunning "stowadd.exe"
    !insertmacro FindRunning "fitmark-class.exe"
    !insertmacro FindRunning "stowbox.exe"
    !insertmacro FindRunning "fitmark-batch.exe"
FunctionEnd

; Before anything changes: programs of the install in use are closed first (asked; a silent install fails with exit
; code 3 and changes nothing), and an earlier install in the same folder is removed by its own uninstaller, so that
; no file the new version no longer ships stays behind. The user's settings stay.
!define RUNNING_TEXT "These programs of ${PRODUCT} are running:$R0$\r$\n$\r$\nClose them, then choose Retry. \
Nothing has been changed yet."
Function ReplaceEarlierInstall
    ${Do}
        Call FindRunningPrograms
        ${If} $R0 == ""
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${RUNNING_TEXT}" /SD IDCANCEL IDRETRY retry
        SetErrorLevel 3
        Quit
        retry:
    ${Loop}
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        ExecWait '"$INSTDIR\uninstall.exe" /S /$MultiUser.InstallMode _?=$INSTDIR' $0
        Delete "$INSTDIR\uninstall.exe"
    ${EndIf}
FunctionEnd

Section "Install"
    Call ReplaceEarlierInstall
    SetOutPath "$INSTDIR"
    !include "${FILE_LIST}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The programs start in the user's Documents folder, where their file dialogs then open, never among the
    ; program's own files; the shell expands the variable for whoever starts them.
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Fitmark.lnk" "$INSTDIR\fitmark.exe" "" "$INSTDIR\fitmark.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Stowadd.lnk" "$INSTDIR\stowadd.exe" "" "$INSTDIR\stowadd.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Fitmark Class Sheet.lnk" "$INSTDIR\fitmark-class.exe" "" \
        "$INSTDIR\fitmark-class.exe" 0

    ; Stowbox archives (.sbx) show with their own picture, which Stowadd carries as its icon number 2.
    WriteRegStr SHCTX "Software\Classes\.sbx" "" "${ARCHIVE_TYPE}"
    WriteRegStr SHCTX "Software\Classes\.sbx" "Content Type" "application/x-stowbox"
    WriteRegStr SHCTX "Software\Classes\${ARCHIVE_TYPE}" "" "Stowbox archive"
    WriteRegStr SHCTX "Software\Classes\${ARCHIVE_TYPE}\DefaultIcon" "" "$INSTDIR\stowadd.exe,-2"

    ; Class books (.fitbook) open in the class sheet, with its icon.
    WriteRegStr SHCTX "Software\Classes\.fitbook" "" "${BOOK_TYPE}"
    WriteRegStr SHCTX "Software\Classes\.fitbook" "Content Type" "application/x-fitmark-book"
    WriteRegStr SHCTX "Software\Classes\${BOOK_TYPE}" "" "Fitmark class book"
    WriteRegStr SHCTX "Software\Classes\${BOOK_TYPE}\DefaultIcon" "" "$INSTDIR\fitmark-class.exe,0"
    WriteRegStr SHCTX "Software\Classes\${BOOK_TYPE}\shell\open\command" "" '"$INSTDIR\fitmark-class.exe" "%1"'

    ; The class sheet is offered for rosters (.csv) under "Open with", without becoming what opens them.
    WriteRegStr SHCTX "Software\Classes\${CLASS_SHEET_APP}" "FriendlyAppName" "Fitmark Class Sheet"
    WriteRegStr SHCTX "Software\Classes\${CLASS_SHEET_APP}\shell\open\command" "" '"$INSTDIR\fitmark-class.exe" "%1"'
    WriteRegStr SHCTX "Software\Classes\${CLASS_SHEET_APP}\SupportedTypes" ".csv" ""
    WriteRegStr SHCTX "Software\Classes\${CLASS_SHEET_APP}\SupportedTypes" ".fitbook" ""
    WriteRegStr SHCTX "Software\Classes\.csv\OpenWithProgids" "${BOOK_TYPE}.Roster" ""
    WriteRegStr SHCTX "Software\Classes\${BOOK_TYPE}.Roster" "" "Roster (Fitmark Class Sheet)"
    WriteRegStr SHCTX "Software\Classes\${BOOK_TYPE}.Roster\shell\open\command" "" '"$INSTDIR\fitmark-class.exe" "%1"'
    !insertmacro NotifyFileTypes

    ; The entry in the system's list of installed programs.
    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fitmark.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Deletes a key of the install's part of the registry (SHCTX) only when nothing is left in it, no value and no
; subkey, as a key the PC had before may still hold its own.
!macro DeleteEmptyKey KEY
    StrCpy $1 0x80000001 ; HKEY_CURRENT_USER
    StrCmp $MultiUser.InstallMode "AllUsers" 0 +2
    StrCpy $1 0x80000002 ; HKEY_LOCAL_MACHINE
    System::Call 'shlwapi::SHDeleteEmptyKeyW(p r1, w "${KEY}")'
!macroend

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}\Fitmark.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Stowadd.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Fitmark Class Sheet.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"

    ; Each file type goes only while it is still this install's.
    ReadRegStr $0 SHCTX "Software\Classes\.sbx" ""
    StrCmp $0 "${ARCHIVE_TYPE}" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.sbx"
    DeleteRegKey SHCTX "Software\Classes\${ARCHIVE_TYPE}"
    ReadRegStr $0 SHCTX "Software\Classes\.fitbook" ""
    StrCmp $0 "${BOOK_TYPE}" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.fitbook"
    DeleteRegKey SHCTX "Software\Classes\${BOOK_TYPE}"
    ; .csv stays the PC's: only the class sheet's offer goes.
    DeleteRegValue SHCTX "Software\Classes\.csv\OpenWithProgids" "${BOOK_TYPE}.Roster"
    !insertmacro DeleteEmptyKey "Software\Classes\.csv\OpenWithProgids"
    !insertmacro DeleteEmptyKey "Software\Classes\.csv"
    DeleteRegKey SHCTX "Software\Classes\${BOOK_TYPE}.Roster"
    DeleteRegKey SHCTX "Software\Classes\${CLASS_SHEET_APP}"
    !insertmacro NotifyFileTypes

    ; Exactly the files installed, then the folders if nothing else is in them.
    !include "${REMOVE_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; The install's own value goes; the key stays while it holds a user's settings (the class sheet's), for either
    ; kind of install alike.
    DeleteRegValue SHCTX "${SETTINGS_KEY}" "InstallLocation"
    !insertmacro DeleteEmptyKey "${SETTINGS_KEY}"
SectionEnd
