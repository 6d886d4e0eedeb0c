"""Writes the small archive the resource tests carry: make_package_fixture.py <out.zip>."""
import random
import sys
import zipfile

rng = random.Random(129)
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in [("readme.txt", b"package fixture\r\n"),
                       ("bin/tool.dll", bytes(rng.getrandbits(8) for _ in range(40000))),
                       ("devurevuveZE.exe", b"MZ" + bytes(rng.getrandbits(4) for _ in range(70000)))]:
        info = zipfile.ZipInfo(name, (2024, 2, 29, 23, 59, 58))
        info.create_system = 0
        info.external_attr = 0x20
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data)
