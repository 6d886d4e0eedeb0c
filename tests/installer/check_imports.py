"""The installer programs import at start only libraries that Windows 7 and
later load from the system folder whatever the program's folder holds (the
"known DLLs"); every other library is loaded on first use, once the program
has limited the search to the system folder. A downloads folder with a
planted iphlpapi.dll therefore plants nothing.

  check_imports.py <objdump> <exe>...
"""
import subprocess
import sys

KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll", "iertutil.dll",
    "imagehlp.dll", "imm32.dll", "kernel32.dll", "lpk.dll", "msctf.dll", "msvcrt.dll",
    "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll",
    "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "urlmon.dll", "user32.dll",
    "usp10.dll", "wininet.dll", "wldap32.dll", "ws2_32.dll",
}


def imports(objdump, exe):
    out = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    return {line.split(":", 1)[1].strip().lower() for line in out.splitlines()
            if line.strip().startswith("DLL Name:")}


def main(objdump, exes):
    bad = False
    for exe in exes:
        extra = sorted(imports(objdump, exe) - KNOWN_DLLS)
        if extra:
            print(f"{exe}: imports at start from the program's folder first: {', '.join(extra)}")
            bad = True
        else:
            print(f"{exe}: ok")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
