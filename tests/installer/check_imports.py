"""The installer programs import at start only libraries that every
supported Windows (7 to 11) loads from its system folder whatever the
program's folder holds: its "known DLLs". Every other library is loaded
later, once the program has limited the search to the system folder, so a
downloads folder with a planted wininet.dll plants nothing.

The known DLLs of a system are the values of
HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs (see
"Dynamic-link library search order", learn.microsoft.com/windows/win32/dlls/
dynamic-link-library-search-order). The lists below are those of default
installations (Windows Internals 6th ed., ch. 5 "Image loader", for
Windows 7; the same key as shipped by 8, 8.1, 10 and 11), without the WOW64
helpers and the DllDirectory values. Only names on every list are safe.

  check_imports.py <exe>...
"""
import sys

from orvel.pe_libraries import Image

COMMON = {
    "advapi32", "clbcatq", "comdlg32", "difxapi", "gdi32", "imagehlp", "imm32", "kernel32",
    "msctf", "msvcrt", "normaliz", "nsi", "ole32", "oleaut32", "psapi", "rpcrt4", "sechost",
    "setupapi", "shell32", "shlwapi", "user32", "wldap32", "ws2_32",
}
KNOWN_BY_VERSION = {
    "Windows 7": COMMON | {"iertutil", "lpk", "urlmon", "usp10", "wininet"},
    "Windows 8": COMMON | {"combase"},
    "Windows 8.1": COMMON | {"combase", "shcore"},
    "Windows 10": COMMON | {"combase", "coml2", "gdiplus", "shcore"},
    "Windows 11": COMMON | {"combase", "coml2", "gdiplus", "shcore"},
}
KNOWN_DLLS = {name + ".dll" for name in set.intersection(*KNOWN_BY_VERSION.values())}


def main(exes):
    bad = False
    for exe in exes:
        image = Image(exe)
        extra = sorted(image.imports() - KNOWN_DLLS)
        if extra:
            print(f"{exe}: imports at start from the program's folder first: {', '.join(extra)}")
            bad = True
        else:
            print(f"{exe}: ok; delay-loaded: {', '.join(sorted(image.delay_imports())) or '-'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
