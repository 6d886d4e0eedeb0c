"""Sound the fixture pages play, made here so no file ships with the tests."""
import io
import math
import struct
import wave


def tone_wav(seconds=1.0, rate=8000, amplitude=3000, hertz=440):
    """A sine tone as a mono 16-bit WAV file's bytes."""
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<h", int(amplitude * math.sin(2 * math.pi * hertz * i / rate)))
            for i in range(int(seconds * rate))))
    return buf.getvalue()
