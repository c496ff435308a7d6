"""Reading what Wine played into a session's capture file and telling what
it holds: the tones of a test tune, or where a piece of music lines up with
its decoded PCM.

The capture is 48 kHz stereo with 32-bit samples. Its header says integer
PCM, but the samples are 32-bit floats (Wine's mixer output, written as it
is): a sine of amplitude 0.5 reads as values near +-0.5, whereas read as
integers it is a square-like wave near +-1.07e9. The header may also never
be finalised, so the samples are read up to the file's length."""
import array
import math
import os
import subprocess
import sys

RATE = 48000


def read_capture(path):
    """Samples of the left channel of a capture file, as floats."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.find(b"data")
    if at < 0:
        return array.array("i")
    body = data[at + 8:]
    body = body[:len(body) // 8 * 8]
    samples = array.array("f")
    samples.frombytes(body)
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2]


def sounding(samples):
    """The part from the first to the last non-zero sample (silence is
    written before and after)."""
    first = next((i for i, v in enumerate(samples) if v != 0), None)
    if first is None:
        return samples[:0]
    last = len(samples) - 1
    while samples[last] == 0:
        last -= 1
    return samples[first:last + 1]


def count_nonzero(path):
    """Non-zero samples in a capture file so far (for polling)."""
    if not os.path.exists(path):
        return 0
    samples = read_capture(path)
    return len(samples) - samples.count(0)


def dominant_frequency(frame, rate=RATE):
    """Frequency of a pure tone from its zero crossings; 0 for silence."""
    crossings = 0
    previous = 0
    for v in frame:
        if v != 0:
            if previous != 0 and (v > 0) != (previous > 0):
                crossings += 1
            previous = v
    return crossings * rate / (2.0 * len(frame))


def tone_runs(samples, tones, frame_ms=20, tolerance=0.06):
    """The sequence of tones heard, as (tone, frames) runs: each frame is
    labelled with the nearest of `tones` within `tolerance`, else None
    (silence, a step between tones); equal neighbours are merged."""
    size = RATE * frame_ms // 1000
    runs = []
    for start in range(0, len(samples) - size + 1, size):
        frame = samples[start:start + size]
        hz = dominant_frequency(frame)
        label = None
        if hz > 0:
            nearest = min(tones, key=lambda t: abs(t - hz))
            if abs(nearest - hz) <= tolerance * nearest:
                label = nearest
        if runs and runs[-1][0] == label:
            runs[-1][1] += 1
        else:
            runs.append([label, 1])
    return [(tone, frames) for tone, frames in runs]


def melody(runs, min_frames=4):
    """The tones of runs at least `min_frames` long, in order, equal
    neighbours merged; short runs are the steps between tones."""
    out = []
    for tone, frames in runs:
        if tone is not None and frames >= min_frames and (not out or out[-1] != tone):
            out.append(tone)
    return out


def longest_silence(samples):
    """The longest run of zero samples."""
    longest = current = 0
    for v in samples:
        current = current + 1 if v == 0 else 0
        longest = max(longest, current)
    return longest


def decode_to_capture_rate(ogg, out_raw):
    """The left channel of an Ogg file's PCM as oggdec decodes it, resampled
    by sox to the capture's rate, as floats."""
    pcm = out_raw + ".s16"
    subprocess.run(["oggdec", "-Q", "--raw", "-o", pcm, ogg], check=True)
    subprocess.run(["sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2", pcm,
                    "-t", "raw", "-r", str(RATE), "-e", "floating-point", "-b", "32", "-c", "1", out_raw,
                    "remix", "1"], check=True)
    samples = array.array("f")
    with open(out_raw, "rb") as f:
        samples.frombytes(f.read())
    return samples


def envelope(samples, frame):
    """Mean absolute level per frame of `frame` samples."""
    return [sum(abs(v) for v in samples[i:i + frame]) / frame for i in range(0, len(samples) - frame + 1, frame)]


def correlation(a, b):
    """Pearson correlation of two equally long sequences."""
    n = len(a)
    ma = sum(a) / n
    mb = sum(b) / n
    sab = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    saa = sum((x - ma) ** 2 for x in a)
    sbb = sum((y - mb) ** 2 for y in b)
    if saa == 0 or sbb == 0:
        return 0.0
    return sab / math.sqrt(saa * sbb)


def find_lag(samples, reference, window=4800, search=400):
    """Where the start of `samples` lies in `reference`: the offset with the
    best correlation of the first window, and that correlation."""
    head = samples[:window]
    return max(((correlation(head, reference[lag:lag + window]), lag) for lag in range(search)),
               key=lambda found: found[0])[::-1]


def window_matches(samples, reference, lag, looping, window=4800, slack=2):
    """For each whole window of `samples`, the best correlation with the
    reference at the place where it belongs when the reference plays on from
    `lag` (repeating when `looping`), give or take `slack` samples. A gap,
    a skip or a repeat in the playback shows as a window that no longer
    matches."""
    length = len(reference)
    results = []
    for start in range(0, len(samples) - window + 1, window):
        best = -1.0
        for d in range(-slack, slack + 1):
            at = start + lag + d
            if at < 0 or (not looping and at + window > length):
                continue
            at %= length
            if at + window <= length:
                expected = reference[at:at + window]
            else:
                expected = reference[at:] + reference[:at + window - length]
            best = max(best, correlation(samples[start:start + window], expected))
        results.append((start, best))
    return results
