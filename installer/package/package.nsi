; devurevuveZE.exe: places the client, its engine folder and its window
; resources into the folder given by /D=, shows its progress, closes by
; itself and asks nothing. It writes no uninstaller and no registry entry:
; the installer registers the uninstaller it carries.
; makensis -DFILE_LIST=<files.nsh> -DOUT_FILE=<exe> -DPRODUCT=<product.nsh> package.nsi
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma
XPStyle on

; The product's name, icon and version record; its one language, whatever
; the system's.
!include "${PRODUCT}"
Name "${PRODUCT_NAME}"
Caption "${PRODUCT_NAME}"
Icon "${PRODUCT_ICON}"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
VIProductVersion "${PRODUCT_VERSION}"
VIFileVersion "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PRODUCT_PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT_NAME} package"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "InternalName" "devurevuveZE"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Copyright (C) ${PRODUCT_PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "OriginalFilename" "devurevuveZE.exe"

OutFile "${OUT_FILE}"
InstallDir "$APPDATA\gamenest\brsvgw2"
AutoCloseWindow true
ShowInstDetails nevershow
BrandingText " "
Page instfiles

!include LogicLib.nsh

Var tries
Var probe

; A file in use (a running client) is retried briefly and then left as it
; is, so the installation goes on; SetOverwrite try never prompts. One that
; cannot be made at all (a full disk) ends the package with exit code 3
; after the rest, so that nothing incomplete is started.
!macro PlaceFile FOLDER SOURCE NAME
  SetOutPath "${FOLDER}"
  StrCpy $tries 0
  ${Do}
    ClearErrors
    FileOpen $probe "${FOLDER}\${NAME}" a
    ${IfNot} ${Errors}
      FileClose $probe
      File "${SOURCE}"
      ${If} ${Errors}
        SetErrorLevel 3
      ${EndIf}
      ${Break}
    ${EndIf}
    ${IfNot} ${FileExists} "${FOLDER}\${NAME}"
      DetailPrint "Cannot be made: ${NAME}"
      SetErrorLevel 3
      ${Break}
    ${EndIf}
    IntOp $tries $tries + 1
    ${If} $tries >= 8
      DetailPrint "In use, left as it is: ${NAME}"
      ${Break}
    ${EndIf}
    Sleep 250
  ${Loop}
!macroend

Section
  SetOverwrite try
  !include "${FILE_LIST}"
SectionEnd
