; devurevuveZE.exe: places the client, its engine folder and its window
; resources into the folder given by /D=, shows its progress, closes by
; itself and asks nothing. It writes no uninstaller and no registry entry:
; the installer registers the uninstaller it carries.
; makensis -DFILE_LIST=<files.nsh> -DOUT_FILE=<exe> -DPRODUCT=<product.nsh> package.nsi
; The 32-bit stub: the installer runs the package silent, where the 64-bit
; stub is no faster, and the 64-bit one was seen to end with code 255 under
; Wine in two runs of five with its window.
Unicode true
RequestExecutionLevel user
; Each file on its own: a solid package first unpacks the whole stream into
; a temporary file and copies from it, for 1 % less size.
SetCompressor lzma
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

; A file in use (a running client) is retried briefly and then left as it
; is, so the installation goes on; SetOverwrite try never prompts, it skips
; a file it cannot open and sets the error flag. One that cannot be made at
; all (a full disk) ends the package with exit code 3 after the rest, so
; that nothing incomplete is started. A placed file takes two instructions
; (the error flag is clear before it): under Wine each one costs a few ms
; of progress bar. The second File adds no data (the same file's is reused).
; The list sets the output folder before the files of each folder.
!macro PlaceFile FOLDER SOURCE NAME
  File "${SOURCE}"
  ${If} ${Errors}
    ${Do}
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
      ClearErrors
      File "${SOURCE}"
    ${LoopWhile} ${Errors}
    StrCpy $tries 0
    ClearErrors
  ${EndIf}
!macroend

Section
  ; No status text: while unpacking a file the package would set it again
  ; for every 32 KiB (solid) or 200 ms, a fifth of its time under Wine.
  SetDetailsPrint none
  SetOverwrite try
  StrCpy $tries 0
  ClearErrors
  !include "${FILE_LIST}"
SectionEnd
