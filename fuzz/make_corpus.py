#!/usr/bin/env python3
"""Writes the seed corpora in corpus/ from the store fixtures and a few hand-made cases.

The store images are sealed with the fixtures' own script (MT19937 keystream, SHA-512
trailer) under the golden store's password, which the store-read target uses too.
Run it from anywhere; it rewrites corpus/ and nothing else.
"""
import bz2
import hashlib
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE.parent / "tests" / "store" / "fixtures"
sys.path.insert(0, str(FIXTURES))
from make_golden_store import HANDMADE, PASSWORD, keystream_xor, record_line  # noqa: E402

IMAGE, PLAIN = b"\x00", b"\x01"  # the store-read target's first byte: file image or deciphered image
# The conversions target's locales, in its order.
JAPAN, UNITED_STATES, GERMANY, KOREA, HUNGARY, BULGARIA, CAMEROON_KAKO, EGYPT, IRAN, MYANMAR, BURKINA_FASO_ADLAM = (
    bytes([n]) for n in range(11))


def trailer(password):
    return hashlib.sha512(password).hexdigest().upper().encode("ascii")


def seal(text, password=PASSWORD):
    return keystream_xor((bz2.compress(text, 9) if text else b"") + trailer(password), password)


def store_text(lines):
    return b"".join(line + b"\r\n" for line in lines)


def store_read(golden_text, golden_image):
    lines = golden_text.split(b"\r\n")
    handmade = store_text(lines[:6])
    # One line long enough for the decompressor's output to span two 32 KiB chunks.
    long_line = store_text([record_line(HANDMADE[0][:7] + [HANDMADE[0][7] * 3700])])
    odd_lines = b'"1","a"\r"2",,,\n"3","unclosed\x00"4"\r\n\r\n"5"x,"6"'
    # Block size 1 in the deciphered seeds: the same blocks as size 9 for text this short,
    # with a ninth of the decompressor's table to allocate, so twice the runs per second.
    compressed = bz2.compress(handmade, 1)
    return {
        "image-handmade": IMAGE + seal(handmade),
        "image-trailer-only": IMAGE + seal(b""),
        "image-short": IMAGE + golden_image[:100],
        "image-other-password": IMAGE + seal(handmade, b"other"),
        "plain-handmade": PLAIN + compressed,
        "plain-long-line": PLAIN + bz2.compress(long_line, 1),
        "plain-empty": PLAIN,
        "plain-odd-lines": PLAIN + bz2.compress(odd_lines, 1),
        "plain-bytes-after-stream": PLAIN + compressed + b"after the stream",
        "plain-truncated": PLAIN + compressed[:-10],
        "plain-two-streams": PLAIN + compressed + bz2.compress(b'"x"\r\n', 1),
        "plain-not-bzip2": PLAIN + handmade,
    }


def record_lines(golden_text):
    lines = golden_text.split(b"\r\n")
    seeds = {f"line-{n}": lines[n] for n in (0, 1, 2, 3, 4, 6)}
    seeds.update({
        "commas-inside": b'"a",,,"b"',
        "commas-at-end": b'"0001",,,',
        "unclosed-quote": b'"0001","unclosed',
        "text-after-quote": b'"a"x,"b"',
        "unquoted": b"plain,unquoted,,fields",
        "quoted-empty": b'""',
        "doubled-quotes": b'"a""b""",c',
    })
    for n, fields in enumerate(HANDMADE):
        seeds[f"fields-{n}"] = b"\x00".join(f.encode("cp932") for f in fields)
    seeds["fields-line-breaks"] = b"a\r\nb\x00c\rd\x00e\nf"
    return seeds


def code_page(golden_text):
    lines = golden_text.split(b"\r\n")
    best_fit = "～〜－−∥‖￠¢￡£￢¬―—\\¥~‾①ｱ纊ⅰ≒Ⅰ"
    return {
        **{f"line-{n}": lines[n] for n in range(5)},
        "not-code-page": b"\x80\xa0\xfd\xfe\xff",
        "lead-at-end": b"abc\x82",
        "lead-without-trail": b"\x82\x20\x82\xa0",
        "duplicate-forms": b"\xed\x40\xfa\x5c\x87\x54\xee\xef\xfa\x40",
        "utf16-best-fit": best_fit.encode("utf-16-le"),
        "utf16-surrogates": "a\U0001F600b".encode("utf-16-le") + b"\x00\xd8\x41\x00",
    }


def conversions():
    counts = ["-5", "0", "+7", "007", "$1F", "x1F", "-$10", "0x7fffffff", "  12",
              "1.5", "2147483648", "-2147483648", "+", "$", "12 ", "abc"]
    seeds = {f"count-{n}": JAPAN + c.encode() for n, c in enumerate(counts)}
    seeds.update({
        "date-japan": JAPAN + b"2024/04/01",
        "date-japan-short": JAPAN + b"24/2/29",
        "date-japan-no-year": JAPAN + b"1/5",
        "date-united-states": UNITED_STATES + b"4/1/24",
        "date-germany": GERMANY + b"1.4.2024",
        "date-full-width": JAPAN + "２０２４／４／１".encode(),
        "date-korea": KOREA + "24. 4. 1.".encode(),
        "date-hungary": HUNGARY + "2024. 04. 01.".encode(),
        "date-bulgaria": BULGARIA + "1.04.24 г.".encode(),
        "date-cameroon-kako": CAMEROON_KAKO + b"01/04 2024",
        "date-egypt": EGYPT + "١\u200f/٤\u200f/٢٠٢٤".encode(),
        "date-iran": IRAN + "۲۰۲۴/۴/۱".encode(),
        "date-myanmar": MYANMAR + "၀၁-၀၄-၂၄".encode(),
        "date-burkina-faso-adlam": BURKINA_FASO_ADLAM + "\U0001E951-\U0001E954-\U0001E952\U0001E950\U0001E952\U0001E954".encode(),
    })
    return seeds


def bzip2_read(golden_text):
    # Block size 1 cuts text this long into three blocks, whose stream stays a few kilobytes.
    text = (golden_text * (300000 // len(golden_text) + 1))[:300000]
    blocks = bz2.compress(text, 1)
    one_block = bz2.compress(golden_text, 1)
    middle = len(blocks) // 2
    return {
        "three-blocks": blocks,
        "three-blocks-truncated": blocks[:middle],
        "three-blocks-damaged": blocks[:middle] + bytes([blocks[middle] ^ 0x10]) + blocks[middle + 1:],
        "three-blocks-bytes-after": blocks + b"after the stream",
        "two-streams": blocks + one_block,
        "one-block": one_block,
    }


def bzip2_write(golden_text):
    # An odd first byte puts the rest at the block limit, after as many run-free bytes as the second says.
    return {
        "text": b"\x00\x00" + golden_text,
        "lines-at-the-limit": b"\x01\x80" + golden_text[:2000],
        "run-at-the-limit": b"\x01\x7c" + b"Z" * 300 + b"a",
        "longest-run-at-the-limit": b"\x01\x7e" + b"Z" * 255 + b"a",
    }


def main():
    golden_text = (FIXTURES / "golden-store.txt").read_bytes()
    golden_image = (FIXTURES / "golden-store.db").read_bytes()
    corpora = {
        "store_read": store_read(golden_text, golden_image),
        "bzip2_read": bzip2_read(golden_text),
        "bzip2_write": bzip2_write(golden_text),
        "record_line": record_lines(golden_text),
        "code_page": code_page(golden_text),
        "conversions": conversions(),
    }
    for target, seeds in corpora.items():
        folder = HERE / "corpus" / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)
        print(f"{target}: {len(seeds)} seeds")


if __name__ == "__main__":
    main()
