"""The recording MsgBox.exe double keeps its protocol: one record per call
with the arguments as the C runtime splits them, answers taken one by one
from the queue, 1 when none is left, and the optional wait."""
import os
import unittest

import harness
import msgbox_double


class MsgBoxDouble(unittest.TestCase):
    def test_records_and_answers(self):
        with harness.Session("msgbox-double") as s:
            folder = s.c_path(r"C:\Boxes")
            program = msgbox_double.install(folder)
            args = ["2", "Title with blanks", "(60,12,268,18)", "", 'say "hi"', "trailing\\", "Caf\u00e9 \u03a9"]
            msgbox_double.queue_answers(folder, 7, "3 after 4000", "not an answer")

            self.assertEqual(7, s.run(program, *args))
            self.assertEqual(["3 after 4000", "not an answer"], msgbox_double.pending_answers(folder))
            [call] = msgbox_double.records(folder)
            self.assertEqual(args, call.args)
            self.assertTrue(call.cmdline)

            # The record is written before the wait, while the program runs.
            proc = s.start(program, "second")
            harness.wait_until(lambda: len(msgbox_double.calls(folder)) == 2, 60, what="second record")
            self.assertIsNone(proc.poll())
            self.assertEqual(3, s.wait(proc, 60))

            self.assertEqual(1, s.run(program, "third"))     # a line that is no answer
            self.assertEqual(1, s.run(program, "fourth"))    # queue empty
            os.remove(os.path.join(folder, msgbox_double.ANSWERS_FILE))
            self.assertEqual(1, s.run(program))              # no answer file
            self.assertEqual([args, ["second"], ["third"], ["fourth"], []], msgbox_double.calls(folder))

            # Another folder for both files, named by the environment.
            elsewhere = harness.scratch_dir("msgbox-double")
            msgbox_double.queue_answers(elsewhere, 0)
            self.assertEqual(0, s.run(program, "fifth", env={msgbox_double.ENV_DIR: harness.windows_path(elsewhere)}))
            self.assertEqual([["fifth"]], msgbox_double.calls(elsewhere))
            self.assertEqual(5, len(msgbox_double.calls(folder)))


if __name__ == "__main__":
    unittest.main()
