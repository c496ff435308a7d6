"""The demo medium's outside installers under Wine: DemoRuntimeSetup.exe and
ReaderSetup.exe show their window, record each start in the marker log and
end with 0; the reader's installer registers the reader as setup looks for
it; the restart copy makes Wine end the session of the programs that wait."""
import os
import shutil
import unittest

import harness
import installer_log

RUNTIME = os.environ.get("KFR_RUNTIME_SETUP_EXE", "")
READER = os.environ.get("KFR_READER_SETUP_EXE", "")
GAME = os.environ.get("KFR_GAME_EXE", "")
READER_KEY = r"HKCU\SOFTWARE\Adobe\Acrobat Reader"


def program_folder(name, *programs):
    """A scratch folder holding copies of (source, name) programs: what the
    programs leave next to themselves shows there."""
    folder = harness.scratch_dir(name)
    for source, target in programs:
        shutil.copyfile(source, os.path.join(folder, target))
    return folder


class Installers(unittest.TestCase):
    def run_shown(self, wine, program, title, *args, env=None):
        """Runs a program, sees its window, and returns its exit code."""
        proc = wine.start(program, *args, env=env)
        wine.wait_window(name=f"^{title}$", timeout=60)
        return wine.wait(proc, 60)

    def test_runtime_setup_records_each_start_in_the_temporary_folder_or_the_named_one(self):
        folder = program_folder("installers-runtime", (RUNTIME, "DemoRuntimeSetup.exe"))
        program = os.path.join(folder, "DemoRuntimeSetup.exe")
        elsewhere = harness.scratch_dir("installers-runtime-log")
        with harness.Session("installers-runtime") as wine:
            # As setup starts it: no arguments.
            self.assertEqual(0, self.run_shown(wine, program, "Ventralis Runtime Setup"))
            self.assertEqual([("DemoRuntimeSetup.exe", "")], installer_log.starts(wine))
            self.assertEqual(0, self.run_shown(wine, program, "Ventralis Runtime Setup", "/q", "two words"))
            self.assertEqual([("DemoRuntimeSetup.exe", ""), ("DemoRuntimeSetup.exe", '/q "two words"')],
                             installer_log.starts(wine))
            env = {"KFR_INSTALLER_LOG_DIR": harness.windows_path(elsewhere)}
            self.assertEqual(0, self.run_shown(wine, program, "Ventralis Runtime Setup", env=env))
            self.assertEqual([("DemoRuntimeSetup.exe", "")],
                             installer_log.read(os.path.join(elsewhere, installer_log.NAME)))
            self.assertEqual(2, len(installer_log.starts(wine)))
        self.assertEqual(["DemoRuntimeSetup.exe"], os.listdir(folder), "nothing written next to the program")

    def test_reader_setup_registers_the_reader(self):
        folder = program_folder("installers-reader", (READER, "ReaderSetup.exe"))
        with harness.Session("installers-reader") as wine:
            self.assertIsNone(wine.reg_query(READER_KEY, "Installed"))
            self.assertEqual(0, self.run_shown(wine, os.path.join(folder, "ReaderSetup.exe"), "Document Reader Setup"))
            self.assertEqual("0x1", wine.reg_query(READER_KEY, "Installed"))
            self.assertEqual([("ReaderSetup.exe", "")], installer_log.starts(wine))
        self.assertEqual(["ReaderSetup.exe"], os.listdir(folder))

    def test_restart_copy_ends_the_session(self):
        """The copy named ...Restart.exe asks for a restart although it gets
        no arguments: Wine sends the end of the session to every program
        with a window and ends them, the waiting game and the installer
        itself, with 0; the installer's start is on record."""
        folder = program_folder("installers-restart", (RUNTIME, "DemoRuntimeSetupRestart.exe"))
        with harness.Session("installers-restart") as wine:
            game = wine.start(GAME)
            # The session's first program: it starts Wine's own services too.
            wine.wait_window(name="^KFR engine$", timeout=120)
            installer = wine.start(os.path.join(folder, "DemoRuntimeSetupRestart.exe"))
            wine.wait_window(name="^Ventralis Runtime Setup$", timeout=60)
            self.assertEqual(0, wine.wait(game, 60), "the game ended by the session's end")
            self.assertEqual(0, wine.wait(installer, 60))
            self.assertEqual([("DemoRuntimeSetupRestart.exe", "")], installer_log.starts(wine))


if __name__ == "__main__":
    unittest.main()
