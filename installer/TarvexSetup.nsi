; The setup program of Tarvex: tarvexdiag with its icons, TarvexAuto, the samples, the
; documentation and, as a component that is on by default, the simulated Tarvex.dll.
; The build passes VERSION, BIN_DIR, LISTS_DIR and OUT_FILE (makensis -D...).
Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "${LISTS_DIR}\Icons.nsh"
!include "${LISTS_DIR}\samples.nsh"
!include "${LISTS_DIR}\docs.nsh"

!define COMPANY "Ostrel"
!define PRODUCT "Tarvex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; Set to 1 in the uninstall key when this setup put Tarvex.dll into the folder.
!define OWN_LIBRARY_VALUE "SimulatedLibrary"
!define START_MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
; Exit code when TarvexAuto could not be registered.
!define EXIT_NOT_REGISTERED 3

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES\${COMPANY}\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
BrandingText "${COMPANY} ${PRODUCT} ${VERSION}"

!define MUI_ICON "${BIN_DIR}\Icons\di_darare.ico"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "InternalName" "TarvexSetup-${VERSION}.exe"
VIAddVersionKey /LANG=${LANG_ENGLISH} "OriginalFilename" "TarvexSetup-${VERSION}.exe"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COMPANY}"

; 1 when Tarvex.dll in the folder is the one this setup installed.
Var OwnLibrary

Section "Tarvex programs (required)" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BIN_DIR}\tarvexdiag.exe"
  File "${BIN_DIR}\TarvexAuto.dll"
  !insertmacro Install_Icons
  !insertmacro Install_samples
  !insertmacro Install_docs
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "${START_MENU_FOLDER}"
  CreateShortCut "${START_MENU_FOLDER}\tarvexdiag.lnk" "$INSTDIR\tarvexdiag.exe"
SectionEnd

; Whether Tarvex.dll in the folder came from an earlier run of this setup into the same folder.
Function IsOwnLibrary
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "${OWN_LIBRARY_VALUE}"
  StrCpy $OwnLibrary 0
  ${If} $0 == "$INSTDIR"
  ${AndIf} $1 == 1
    StrCpy $OwnLibrary 1
  ${EndIf}
FunctionEnd

; Someone else's Tarvex.dll (the maker's) is replaced only when the user says so;
; a silent setup keeps it.
Section "Simulated device library (Tarvex.dll)" SecSim
  SetOutPath "$INSTDIR"
  Call IsOwnLibrary
  ${If} ${FileExists} "$INSTDIR\Tarvex.dll"
  ${AndIf} $OwnLibrary != 1
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "$INSTDIR already holds a Tarvex.dll that this setup did not install.$\n$\nReplace it with the simulated device library?" \
      /SD IDNO IDYES replace
    DetailPrint "Kept the existing Tarvex.dll"
    Goto done
  ${EndIf}
  replace:
  File "${BIN_DIR}\Tarvex.dll"
  StrCpy $OwnLibrary 1
  done:
SectionEnd

; Without the component, a simulated library of an earlier setup goes: it would hide the
; maker's library from TarvexAuto.
Function RemoveOwnLibraryUnlessSelected
  ${IfNot} ${SectionIsSelected} ${SecSim}
    Call IsOwnLibrary
    ${If} $OwnLibrary == 1
      Delete "$INSTDIR\Tarvex.dll"
      StrCpy $OwnLibrary 0
    ${EndIf}
  ${EndIf}
FunctionEnd

; DllRegisterServer registers the class and the type library. TarvexAuto.dll links Tarvex.dll
; at load time, so without one beside it or on the path it cannot be loaded.
Function RegisterAutomation
  ExecWait '"$SYSDIR\regsvr32.exe" /s "$INSTDIR\TarvexAuto.dll"' $0
  ${If} $0 != 0
    DetailPrint "TarvexAuto.dll could not be registered (regsvr32 answered $0)"
    MessageBox MB_OK|MB_ICONSTOP \
      "TarvexAuto.dll could not be registered: it needs Tarvex.dll, and none was found beside it or on the path.$\n$\nPut the maker's Tarvex.dll into $INSTDIR or on the path and run$\n  regsvr32 $\"$INSTDIR\TarvexAuto.dll$\"$\nor run this setup again with the simulated device library." \
      /SD IDOK
    SetErrorLevel ${EXIT_NOT_REGISTERED}
  ${EndIf}
FunctionEnd

Function WriteUninstallEntry
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvexdiag.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${OWN_LIBRARY_VALUE}" $OwnLibrary
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

Section "-Registration"
  Call RemoveOwnLibraryUnlessSelected
  Call WriteUninstallEntry
  Call RegisterAutomation
SectionEnd

; /NOSIM leaves the simulated device library out, also in a silent setup.
Function .onInit
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOSIM" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecSim}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; DllUnregisterServer removes the class and type library entries. TarvexAuto.dll loads only
; with a Tarvex.dll: when none is left (the maker's one removed, or a setup without the
; simulated one), the uninstaller lends it its own copy of the simulated library for the call.
Function un.UnregisterAutomation
  ExecWait '"$SYSDIR\regsvr32.exe" /s /u "$INSTDIR\TarvexAuto.dll"' $0
  ${If} $0 != 0
    InitPluginsDir
    File "/oname=$PLUGINSDIR\Tarvex.dll" "${BIN_DIR}\Tarvex.dll"
    ReadEnvStr $1 PATH
    System::Call 'kernel32::SetEnvironmentVariable(t "PATH", t "$PLUGINSDIR;$1")'
    ExecWait '"$SYSDIR\regsvr32.exe" /s /u "$INSTDIR\TarvexAuto.dll"' $0
    System::Call 'kernel32::SetEnvironmentVariable(t "PATH", t "$1")'
    Delete "$PLUGINSDIR\Tarvex.dll"
  ${EndIf}
  ${If} $0 != 0
    DetailPrint "TarvexAuto.dll could not be unregistered (regsvr32 answered $0)"
  ${EndIf}
FunctionEnd

; Unregistering goes first, while Tarvex.dll is still there.
Section "Uninstall"
  Call un.UnregisterAutomation
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "${OWN_LIBRARY_VALUE}"
  ${If} $1 == 1
    Delete "$INSTDIR\Tarvex.dll"
  ${EndIf}
  Delete "$INSTDIR\tarvexdiag.exe"
  Delete "$INSTDIR\TarvexAuto.dll"
  !insertmacro Uninstall_Icons
  !insertmacro Uninstall_samples
  !insertmacro Uninstall_docs
  Delete "${START_MENU_FOLDER}\tarvexdiag.lnk"
  RMDir "${START_MENU_FOLDER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES\${COMPANY}"
SectionEnd
