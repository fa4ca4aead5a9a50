#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the resources and the subsystem back from the built Windows programs:
    check_program_files.py TNR.exe tandrel.exe mainicon.ico VERSION
TNR.exe must carry the icon MAINICON (the very icon of the source), the version record and the
DESCRIPTION text, and start as a GUI program; tandrel.exe must be a console program. Uses
icoutils' wrestool and the cross binutils' objdump, so it runs on the build machine."""

import struct
import subprocess
import sys


def extract(exe, *selection):
    return subprocess.run(['wrestool', '-x', *selection, exe], check=True,
                          capture_output=True).stdout


def subsystem(exe):
    dump = subprocess.run(['x86_64-w64-mingw32-objdump', '-p', exe], check=True,
                          capture_output=True, text=True).stdout
    for line in dump.splitlines():
        if line.startswith('Subsystem'):
            return int(line.split()[1], 16)
    raise AssertionError(f'{exe}: no subsystem in its PE header')


def read_icon_file(data):
    """The images of an .ico file as (width, height, colours, planes, bits, bytes)."""
    _, kind, count = struct.unpack_from('<HHH', data, 0)
    assert kind == 1, 'not an icon file'
    images = []
    for index in range(count):
        *fields, size, offset = struct.unpack_from('<BBBBHHII', data, 6 + 16 * index)
        del fields[3]  # reserved
        images.append((*fields, data[offset:offset + size]))
    return images


def read_group_icon(exe, name):
    """The images of an icon group resource, in the same form as read_icon_file."""
    group = extract(exe, '--type=group_icon', f'--name={name}', '--raw')
    if not group:
        return f'no icon group {name}'
    _, kind, count = struct.unpack_from('<HHH', group, 0)
    images = []
    for index in range(count):
        *fields, size, image_id = struct.unpack_from('<BBBBHHIH', group, 6 + 14 * index)
        del fields[3]
        # Resources are padded to a multiple of their alignment.
        image = extract(exe, '--type=icon', f'--name={image_id}', '--raw')[:size]
        images.append((*fields, image))
    return images


def utf16z(data, offset):
    end = offset
    while data[end:end + 2] != b'\0\0':
        end += 2
    return data[offset:end].decode('utf-16-le'), end + 2


def align4(offset):
    return (offset + 3) & ~3


def version_blocks(data, offset, end):
    """Yields (key, value bytes, value length, value type, children offset, block end)."""
    while offset < end:
        length, value_length, value_type = struct.unpack_from('<HHH', data, offset)
        if length == 0:
            break
        key, after_key = utf16z(data, offset + 6)
        value_offset = align4(after_key)
        yield key, data, value_offset, value_length, value_type, offset + length
        offset = align4(offset + length)


def read_version(data):
    blocks = list(version_blocks(data, 0, len(data)))
    assert len(blocks) == 1 and blocks[0][0] == 'VS_VERSION_INFO', 'no VS_VERSION_INFO block'
    _, _, value_offset, value_length, _, block_end = blocks[0]
    fixed = struct.unpack_from('<13I', data, value_offset)
    assert fixed[0] == 0xFEEF04BD, 'the fixed file information has the wrong signature'
    numbers = {
        'file': (fixed[2] >> 16, fixed[2] & 0xFFFF, fixed[3] >> 16, fixed[3] & 0xFFFF),
        'product': (fixed[4] >> 16, fixed[4] & 0xFFFF, fixed[5] >> 16, fixed[5] & 0xFFFF),
    }
    strings = {}
    translations = []
    for key, _, child, _, _, child_end in version_blocks(
            data, align4(value_offset + value_length), block_end):
        if key == 'StringFileInfo':
            for table, _, entry, _, _, table_end in version_blocks(data, child, child_end):
                for name, _, value, length, _, _ in version_blocks(data, entry, table_end):
                    text = data[value:value + 2 * length].decode('utf-16-le').rstrip('\0')
                    strings[(table, name)] = text
        elif key == 'VarFileInfo':
            for name, _, value, length, _, _ in version_blocks(data, child, child_end):
                if name == 'Translation':
                    translations += [struct.unpack_from('<HH', data, value + i)
                                     for i in range(0, length, 4)]
    return numbers, strings, translations


def main():
    tnr, tandrel, icon_file, version = sys.argv[1:5]
    failures = []

    def expect(what, actual, wanted):
        if actual != wanted:
            shown = repr(actual) if len(repr(actual)) < 400 else repr(actual)[:400] + '...'
            failures.append(f'{what}: {shown}, not as wanted ({repr(wanted)[:400]})')

    expect('subsystem of TNR.exe (2 is the GUI)', subsystem(tnr), 2)
    expect('subsystem of tandrel.exe (3 is the console)', subsystem(tandrel), 3)

    with open(icon_file, 'rb') as source:
        icon = source.read()
    expect('MAINICON, image by image', read_group_icon(tnr, 'MAINICON'), read_icon_file(icon))

    numbers, strings, translations = read_version(extract(tnr, '--type=version', '--raw'))
    numeric = tuple(int(part) for part in version.split('.'))
    expect('FILEVERSION', numbers['file'], numeric)
    expect('PRODUCTVERSION', numbers['product'], numeric)
    major_minor = '.'.join(version.split('.')[:2])
    wanted_strings = {
        'Comments': f'Version {major_minor}',
        'FileDescription': 'Tandrel',
        'FileVersion': version,
        'InternalName': 'Quelsa',
        'OriginalFilename': 'TNR.exe',
        'ProductName': 'Tandrel',
        'ProductVersion': version,
    }
    expect('the version record\'s texts (U.S. English, code page 1252)', strings,
           {('040904E4', name): text for name, text in wanted_strings.items()})
    expect('the version record\'s translation', translations, [(0x0409, 0x04E4)])

    expect('DESCRIPTION', extract(tnr, '--type=10', '--name=DESCRIPTION', '--raw'),
           'Tandrel'.encode('utf-16-le'))

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    try:
        sys.exit(main())
    except AssertionError as failure:
        print(failure, file=sys.stderr)
        sys.exit(1)
