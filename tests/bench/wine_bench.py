"""What the benchmarks under Wine share: their command line and their start
on the Windows build's own Wine run folder and template prefix."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "wine"))

import harness  # noqa: E402


def parser(doc, build_holds, medium=False, repeat=5):
    """The common options: --build (holding `build_holds`), --repeat, and
    --medium where the benchmark starts setup from the demo medium."""
    result = argparse.ArgumentParser(description=doc.split("\n")[0])
    result.add_argument("--build", default=os.path.join(SOURCE, "build", "windows"),
                        help=f"Windows build folder (holds {build_holds} and the MsgBox.exe double)")
    if medium:
        result.add_argument("--medium", default=os.environ.get("KFR_MEDIUM_DIR",
                                                               os.path.join(SOURCE, "build", "medium")),
                            help="the built demo medium")
    result.add_argument("--repeat", type=int, default=repeat)
    return result


def prepare(build, *needed):
    """Points the harness at the build's Wine run folder, checks that the
    files the benchmark needs are built, and makes the template prefix when
    the run folder has none."""
    os.environ.setdefault("KFR_MSGBOX_DOUBLE_EXE",
                          os.path.join(build, "tools", "msgbox-double", "msgbox_double.exe"))
    os.environ["KFR_WINE_RUN"] = os.path.join(build, "bench-run")
    os.environ.setdefault("LC_ALL", "C.UTF-8")
    for path in (os.environ["KFR_MSGBOX_DOUBLE_EXE"], *needed):
        if not os.path.isfile(path):
            sys.exit(f"not built: {path}")
    os.makedirs(harness.run_dir(), exist_ok=True)
    if not os.path.exists(os.path.join(harness.template_path(), ".kfr-ready")):
        print("making the Wine template prefix ...", flush=True)
        harness.make_template()


def keep_warm(session, name):
    """Starts a program that waits an hour, so that the session's wineserver
    stays up and every measured run starts on a warm server."""
    import msgbox_double
    folder = harness.scratch_dir(name)
    keeper = msgbox_double.install(folder, "keeper.exe")
    msgbox_double.queue_answers(folder, "0 after 3600000")
    session.start(keeper)


def peak_memory(session, own):
    """The largest peak resident size (VmHWM, in MB) among the session's
    processes whose command line `own` accepts: what Windows calls the peak
    working set, here with Wine's own libraries."""
    peaks = [0]
    for pid, cmd in harness.wine_process_table(session):
        if own(" ".join(cmd)):
            with open(f"/proc/{pid}/status") as f:
                peaks += [int(line.split()[1]) for line in f if line.startswith("VmHWM:")]
    return max(peaks) / 1024
