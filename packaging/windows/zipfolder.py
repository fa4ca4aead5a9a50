#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Zips the Windows folder under its own name as the zip's top folder:
    zipfolder.py FOLDER ZIP COMMIT_TIME
The same folder gives the same bytes: its files in one sorted order, each with the time
SOURCE_DATE_EPOCH (as UTC; COMMIT_TIME when it is unset) and nothing else of the machine's, neither the
owner nor an access time, only whether the file is a program."""

import os
import sys
import time
import zipfile


def main():
    folder, output, commit_time = sys.argv[1:4]
    epoch = max(int(os.environ.get('SOURCE_DATE_EPOCH', commit_time)), 315532800)  # zip's 1980
    stamp = time.gmtime(epoch)[:6]
    parent = os.path.dirname(os.path.abspath(folder))
    paths = []
    for directory, _, files in os.walk(folder):
        paths += [os.path.join(directory, name) for name in files]
    partial = output + '.partial'
    with zipfile.ZipFile(partial, 'w') as archive:
        for path in sorted(paths, key=lambda p: os.path.relpath(p, parent).split(os.sep)):
            entry = zipfile.ZipInfo(os.path.relpath(path, parent).replace(os.sep, '/'), stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so that the mode below is read
            program = path.lower().endswith(('.exe', '.dll'))
            entry.external_attr = (0o100755 if program else 0o100644) << 16
            with open(path, 'rb') as data:
                archive.writestr(entry, data.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == '__main__':
    main()
