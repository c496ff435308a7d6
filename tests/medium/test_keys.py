"""The key table against the programs' sources: every key literal that
setup's or the uninstaller's C++ sources read is in the table for that
program, every key of the table is read by each program it names, and
docs/strings-keys.md is what the generator writes from the table.

    python3 tests/medium/test_keys.py
"""
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "medium"))
sys.dont_write_bytecode = True

import key_docs  # noqa: E402
import key_table  # noqa: E402

# Where each program's sources lie; the string table in common/ is shared
# and reads no key itself.
SOURCES = {key_table.SETUP: ["setup", "common"], key_table.UNINSTALL: ["uninstall", "common"]}
# A key, or the start of a numbered family's key ("PATH_SOURCE%d").
LITERAL = re.compile(r'"((?:STR|MSG|TXT|INT|PATH|URL|LNG|DEL)_[A-Z0-9_]*)')


def literals(reader):
    found = {}
    for folder in SOURCES[reader]:
        for top, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(top, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        for literal in LITERAL.findall(f.read()):
                            found.setdefault(literal, os.path.relpath(path, ROOT))
    return found


class KeyTableTest(unittest.TestCase):
    def test_every_key_the_sources_read_is_in_the_table(self):
        for reader in SOURCES:
            found = literals(reader)
            self.assertTrue(found, f"no key literal found in {reader}'s sources")
            for literal, where in sorted(found.items()):
                with self.subTest(reader=reader, key=literal):
                    self.assertTrue(key_table.covers_literal(literal, reader),
                                    f"{where} reads {literal}, which tools/medium/key_table.py lacks for {reader}")

    def test_every_key_of_the_table_is_read_by_its_programs(self):
        for reader in SOURCES:
            found = literals(reader)
            for key in key_table.keys_read_by(reader):
                literal = key_table.family_prefix(key) or key.name
                self.assertIn(literal, found, f"{key.name}: the table says {reader} reads it")

    def test_the_committed_reference_is_generated_from_the_table(self):
        with open(key_docs.DOCUMENT, encoding="utf-8") as f:
            committed = f.read()
        self.assertEqual(key_docs.render(), committed,
                         "docs/strings-keys.md is stale: run tools/medium/key_docs.py --write")


if __name__ == "__main__":
    unittest.main()
