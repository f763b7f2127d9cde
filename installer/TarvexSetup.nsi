; The setup program of Tarvex: tarvexdiag with its icons, TarvexAuto with what C++ authors
; need, the samples, the documentation and, as components that are on by default, the
; simulated Tarvex.dll and the registry entries of 64-bit clients.
; The build passes VERSION, BIN_DIR, INCLUDE_DIR, LISTS_DIR and OUT_FILE (makensis -D...).
Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "x64.nsh"
!include "${LISTS_DIR}\Icons.nsh"
!include "${LISTS_DIR}\samples.nsh"
!include "${LISTS_DIR}\docs.nsh"

!define COMPANY "Ostrel"
!define PRODUCT "Tarvex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; Set to 1 in the uninstall key when this setup put Tarvex.dll into the folder.
!define OWN_LIBRARY_VALUE "SimulatedLibrary"
!define START_MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
; Set to 1 in the uninstall key when this setup wrote the entries of 64-bit clients.
!define CLIENTS64_VALUE "Clients64"
; The identifiers of TarvexAuto (docs/automation.md) and the universal marshaler.
!define APPID "{CEE520BE-7C21-43B7-9541-C55C5FCC32A8}"
!define IID_ITARVEX "{DECCC673-E4D0-4D49-843A-B9CEB0507DD9}"
!define LIBID "{E01EFB81-EBEA-4A9B-9AED-95BEAF552467}"
!define UNIVERSAL_MARSHALER "{00020424-0000-0000-C000-000000000046}"
!define APPID_KEY "Software\Classes\AppID\${APPID}"
!define INTERFACE_KEY "Software\Classes\Interface\${IID_ITARVEX}"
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
  ; For early binding from C and C++, of either bitness.
  SetOutPath "$INSTDIR\include"
  File "${INCLUDE_DIR}\TarvexAuto.h"
  File "${INCLUDE_DIR}\TarvexAuto_i.c"
  File "${INCLUDE_DIR}\TarvexAuto.tlb"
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

; A 64-bit client (the 64-bit script host, PowerShell, 64-bit Office or Python) cannot load the
; 32-bit TarvexAuto.dll: COM runs it in the system's DLL surrogate when its AppID has a
; DllSurrogate value (empty: the system's dllhost.exe), and marshals ITarvex in the 64-bit
; process by the universal marshaler from the type library, which the 32-bit RegisterTypeLib
; enters only in the 32-bit registry view. AppID is one key for both views.
Function Write64BitClientEntries
  SetRegView 64
  WriteRegStr HKLM "${APPID_KEY}" "DllSurrogate" ""
  WriteRegStr HKLM "${INTERFACE_KEY}" "" "ITarvex"
  WriteRegStr HKLM "${INTERFACE_KEY}\ProxyStubClsid32" "" "${UNIVERSAL_MARSHALER}"
  WriteRegStr HKLM "${INTERFACE_KEY}\TypeLib" "" "${LIBID}"
  WriteRegStr HKLM "${INTERFACE_KEY}\TypeLib" "Version" "1.0"
  SetRegView 32
FunctionEnd

!macro Remove64BitClientEntries un
; Before unregistering: without its DllSurrogate value the AppID key is TarvexAuto's own
; again, which DllUnregisterServer removes.
Function ${un}Remove64BitClientEntries
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "${CLIENTS64_VALUE}"
  ${If} $0 == 1
    SetRegView 64
    DeleteRegValue HKLM "${APPID_KEY}" "DllSurrogate"
    DeleteRegKey HKLM "${INTERFACE_KEY}"
    SetRegView 32
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${CLIENTS64_VALUE}" 0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro Remove64BitClientEntries ""
!insertmacro Remove64BitClientEntries "un."

; On a 32-bit Windows there are no 64-bit clients and nothing to write.
Section "64-bit clients (scripts and programs)" SecClients64
  ${If} ${RunningX64}
    Call Write64BitClientEntries
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${CLIENTS64_VALUE}" 1
  ${EndIf}
SectionEnd

; Left out over an earlier setup that wrote them, the entries go.
Section "-64-bit clients left out"
  ${IfNot} ${SectionIsSelected} ${SecClients64}
    Call Remove64BitClientEntries
  ${EndIf}
SectionEnd

; /NOSIM leaves the simulated device library out, /NO64 the entries of 64-bit clients, also in
; a silent setup.
Function .onInit
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOSIM" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecSim}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/NO64" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecClients64}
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
  Call un.Remove64BitClientEntries
  Call un.UnregisterAutomation
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "${OWN_LIBRARY_VALUE}"
  ${If} $1 == 1
    Delete "$INSTDIR\Tarvex.dll"
  ${EndIf}
  Delete "$INSTDIR\tarvexdiag.exe"
  Delete "$INSTDIR\TarvexAuto.dll"
  Delete "$INSTDIR\include\TarvexAuto.h"
  Delete "$INSTDIR\include\TarvexAuto_i.c"
  Delete "$INSTDIR\include\TarvexAuto.tlb"
  RMDir "$INSTDIR\include"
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
