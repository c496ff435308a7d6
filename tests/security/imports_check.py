"""Fails when a program's import table names a DLL that is not a KnownDLL.

The loader resolves imports before the program's first statement runs, so
restricting the DLL search there comes too late for them: an imported DLL
outside the KnownDLLs list is looked up in the program's own folder first,
where a standard user may have put one of that name.

    imports_check.py <objdump> <program.exe>...
"""
import re
import subprocess
import sys

# Windows 10's KnownDLLs (HKLM\SYSTEM\CurrentControlSet\Control\Session
# Manager\KnownDLLs), plus ntdll and kernelbase, which every process has
# loaded before its imports are resolved. Lower case, without ".dll".
KNOWN_DLLS = frozenset("""
    advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32
    kernel32 msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost
    setupapi shcore shell32 shlwapi user32 wldap32 ws2_32
    ntdll kernelbase
""".split())
# wow64, wow64cpu, wow64win and the other WoW64 layers.
KNOWN_PREFIXES = ("wow64",)

DLL_NAME = re.compile(r"^\s*DLL Name:\s*(\S+)\s*$", re.MULTILINE)


def is_known(dll):
    stem = dll.lower()
    if stem.endswith(".dll"):
        stem = stem[:-4]
    else:
        return False  # the KnownDLLs are matched by their full ".dll" name
    return stem in KNOWN_DLLS or stem.startswith(KNOWN_PREFIXES)


def imported_dlls(objdump, program):
    """Every DLL named in the program's import tables (delay-load ones too),
    or None when objdump cannot read the program."""
    result = subprocess.run([objdump, "-p", program], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return DLL_NAME.findall(result.stdout)


def problems(objdump, programs):
    found = []
    for program in programs:
        dlls = imported_dlls(objdump, program)
        if not dlls:
            # A program imports kernel32 at least: nothing listed means the
            # table was not read, and must not pass as clean.
            found.append(f"{program}: no import table read")
            continue
        found += [f"{program}: imports {dll}, which is not a KnownDLL" for dll in dlls if not is_known(dll)]
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    found = problems(argv[1], argv[2:])
    for line in found:
        print(line)
    if not found:
        print(f"only KnownDLLs imported by {len(argv) - 2} programs")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
