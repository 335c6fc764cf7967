; The Windows installer of VELDRA Trenvik. scripts/package-windows builds it with:
;   VERSION   the program's version (1.1.0)
;   STAGE     the folder of the portable copy, whose files are installed
;   FILES     an include that lists them: InstallFiles and RemoveFiles macros
;   OUTFILE   the installer to write
;   ICON      the icon of setup and its uninstaller
;   SIGN      optional: a command that signs the file it is given as %1
; Installs for the current user into %LOCALAPPDATA%\Programs unless asked for every user
; (/ALLUSERS, or the choice on the second page), which needs an administrator. Silent with /S.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestSupportedOS Win10
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include x64.nsh

!define PRODUCT "VELDRA Trenvik"
!define PUBLISHER "VELDRA"
!define PROGRAM "VELDRA_Trenvik.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VELDRA Trenvik"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=1041 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1041 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1041 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1041 FileDescription "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 LegalCopyright "Copyright (c) 2026 The Trenvik authors (MIT License)"
!ifdef SIGN
!finalize '${SIGN}'
!uninstfinalize '${SIGN}'
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} を起動する"

Var AllUsers
Var ForMe
Var ForAll

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

!include "${FILES}"

; Where the shortcut and the uninstall key go: the user's own places, or every user's.
!macro UseMode
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
!macroend

!macro WriteUninstallKey ROOT
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" $0
!macroend

; Asking for every user without an administrator's rights stops here, with a reason.
Function CheckAllUsersRights
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        MessageBox MB_ICONSTOP "すべてのユーザー用のインストールには管理者の権限が必要です。$\r$\nセットアップを管理者として実行するか、このユーザー用にインストールしてください。" /SD IDOK
        Abort
    ${EndIf}
FunctionEnd

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${PRODUCT} は 64 ビット版の Windows で動きます。" /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    StrCpy $AllUsers 0
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ALLUSERS" $1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
        Call CheckAllUsersRights
        ; Unless /D= named another folder.
        ${If} $INSTDIR == "$LOCALAPPDATA\Programs\${PRODUCT}"
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${EndIf}
    ${EndIf}
FunctionEnd

Function ModePage
    !insertmacro MUI_HEADER_TEXT "インストールの種類" "${PRODUCT} を使うユーザーを選んでください。"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 0 100% 24u "このユーザーだけ (管理者の権限は要りません)"
    Pop $ForMe
    ${NSD_CreateRadioButton} 0 30u 100% 24u "このコンピューターのすべてのユーザー (Program Files、管理者の権限が要ります)"
    Pop $ForAll
    ${NSD_CreateLabel} 0 66u 100% 36u "データベースファイル (Activation.db) は、どちらの場合もユーザーごとに %APPDATA%\VELDRA_Trenvik に置かれます。"
    Pop $0
    ${If} $AllUsers == 1
        ${NSD_Check} $ForAll
    ${Else}
        ${NSD_Check} $ForMe
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $ForAll $0
    ${If} $0 == ${BST_CHECKED}
        Call CheckAllUsersRights
        ${If} $AllUsers != 1
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${EndIf}
        StrCpy $AllUsers 1
    ${Else}
        ${If} $AllUsers == 1
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
        StrCpy $AllUsers 0
    ${EndIf}
FunctionEnd

Section "${PRODUCT}"
    !insertmacro UseMode
    SetOutPath "$INSTDIR"
    !insertmacro InstallFiles
    ; Marks an installed copy: its store lives in %APPDATA%\VELDRA_Trenvik, not beside it.
    FileOpen $0 "$INSTDIR\installed.txt" w
    FileWrite $0 "This copy of ${PRODUCT} was installed by its setup: its store is %APPDATA%\VELDRA_Trenvik\Activation.db.$\r$\n"
    FileClose $0
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
    ${If} $AllUsers == 1
        !insertmacro WriteUninstallKey HKLM
    ${Else}
        !insertmacro WriteUninstallKey HKCU
    ${EndIf}
SectionEnd

Function un.onInit
    SetRegView 64
    ; Installed for every user when the machine's key names this folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        StrCpy $AllUsers 1
        Call un.CheckAllUsersRights
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
FunctionEnd

Function un.CheckAllUsersRights
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        MessageBox MB_ICONSTOP "すべてのユーザー用にインストールされた ${PRODUCT} の削除には管理者の権限が必要です。" /SD IDOK
        Abort
    ${EndIf}
FunctionEnd

; Only what setup put there: a store or settings file beside the program stays, and so does
; its folder then.
Section "Uninstall"
    !insertmacro UseMode
    Delete "${SHORTCUT}"
    !insertmacro RemoveFiles
    Delete "$INSTDIR\installed.txt"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ${If} $AllUsers == 1
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${Else}
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
