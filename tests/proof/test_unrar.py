"""unrar.dll, loaded at run time under Wine, extracts archives made by rar:
every byte matches, and the data callback's sizes add up."""
import filecmp
import os
import random
import subprocess
import unittest

import harness

PROOF = os.environ.get("KFR_PROOF_EXE", "")


def make_tree(root, files):
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def assert_same_tree(test, expected, actual, names):
    for name in names:
        with test.subTest(file=name):
            path = os.path.join(actual, name)
            test.assertTrue(os.path.isfile(path), f"{name} was not extracted")
            test.assertTrue(filecmp.cmp(os.path.join(expected, name), path, shallow=False),
                            f"{name} differs")


class UnrarProof(unittest.TestCase):
    def extract(self, name, files, rar_switches):
        work = harness.scratch_dir(f"unrar-{name}")
        source = os.path.join(work, "source")
        target = os.path.join(work, "target")
        os.makedirs(target)
        make_tree(source, files)
        archive = os.path.join(work, "package.rar")
        subprocess.run(["rar", "a", "-ma5", "-r", "-idq", *rar_switches, archive, "."],
                       cwd=source, check=True)
        first = archive if os.path.exists(archive) else os.path.join(work, "package.part1.rar")
        with harness.Session(f"unrar-{name}") as wine:
            out = os.path.join(work, "proof.out")
            with open(out, "wb") as log:
                rc = wine.run(PROOF, harness.windows_path(first), harness.windows_path(target) + "\\",
                              cwd=os.path.dirname(PROOF), stdout=log, stderr=subprocess.STDOUT)
        with open(out, "rb") as f:
            report = f.read().decode("utf-8", "replace")
        self.assertEqual(0, rc, report)
        assert_same_tree(self, source, target, files)
        return report

    def test_rar5_with_folder_empty_file_and_large_file(self):
        rng = random.Random(7)
        files = {
            "readme.txt": b"Ventralis demo\r\n" * 40,
            "data/empty.bin": b"",
            "data/large.bin": bytes(rng.getrandbits(8) for _ in range(1536 * 1024)),
            "data/deeper/level.cfg": b"quality=high\n",
        }
        report = self.extract("basic", files, [])
        total = sum(len(d) for d in files.values())
        self.assertIn(f"files 4 unpacked {total} processed {total}", report)

    def test_solid_multivolume_with_non_ascii_names(self):
        rng = random.Random(11)
        files = {
            "caf\u00e9/men\u00fc.txt": "Gr\u00fc\u00dfe aus K\u00f6ln\n".encode() * 500,
            "caf\u00e9/b.bin": bytes(rng.getrandbits(8) for _ in range(300 * 1024)),
            "c.bin": bytes(rng.getrandbits(8) for _ in range(200 * 1024)),
        }
        self.extract("solid-volumes", files, ["-s", "-v150k"])


if __name__ == "__main__":
    unittest.main()
