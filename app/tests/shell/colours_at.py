#!/usr/bin/env python3
"""Prints the colour of points of a window, "r g b" a line, in the order
given, all read in one grab of the rectangle that holds them.

A look through xwd and netpbm grabs and converts the whole window in five
processes; on a busy machine that took seconds, longer than a confirmation
stays armed. Exits 1 (printing nothing) when the window can't be read.

Usage: colours_at.py <window id> <x> <y> [<x> <y> ...]
"""
import ctypes
import sys


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels need.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(-1).value
LSB_FIRST = 0


def channel(pixel, mask):
    if mask == 0:
        return 0
    shift = (mask & -mask).bit_length() - 1
    value = (pixel & mask) >> shift
    top = mask >> shift
    return value * 255 // top


def main(argv):
    if len(argv) < 4 or len(argv) % 2 != 0:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    window = int(argv[1], 0)
    points = [(int(argv[i]), int(argv[i + 1])) for i in range(2, len(argv), 2)]
    left = min(x for x, _ in points)
    top = min(y for _, y in points)
    width = max(x for x, _ in points) - left + 1
    height = max(y for _, y in points) - top + 1

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    # A window gone or a point outside it is an X error, which would end the
    # process with a report: a handler that ignores it leaves a null image.
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    quiet = handler_type(lambda display, event: 0)
    x11.XSetErrorHandler.argtypes = [handler_type]
    x11.XSetErrorHandler(quiet)

    display = x11.XOpenDisplay(None)
    if not display:
        return 1
    image = x11.XGetImage(display, window, left, top, width, height, ALL_PLANES, ZPIXMAP)
    if not image:
        return 1
    img = image.contents
    if img.bits_per_pixel != 32 or img.byte_order != LSB_FIRST:
        return 1
    lines = []
    for x, y in points:
        at = (y - top) * img.bytes_per_line + (x - left) * 4
        pixel = int.from_bytes(bytes(img.data[at:at + 4]), "little")
        lines.append(f"{channel(pixel, img.red_mask)} {channel(pixel, img.green_mask)} "
                     f"{channel(pixel, img.blue_mask)}")
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
