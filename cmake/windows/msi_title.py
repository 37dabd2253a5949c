#!/usr/bin/env python3
"""Sets the title of an installer's summary information, which Explorer shows and wixl always
makes "Installation Database", through msitools' own library (libmsi, which wixl and msibuild
are built on):

Usage: msi_title.py MSI TITLE
"""
import ctypes
import sys

LIBMSI_DB_FLAGS_TRANSACT = 4
LIBMSI_PROPERTY_TITLE = 2


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, title = sys.argv[1:]
    msi = ctypes.CDLL("libmsi.so.0")
    pointer = ctypes.c_void_p
    msi.libmsi_database_new.restype = pointer
    msi.libmsi_database_new.argtypes = [ctypes.c_char_p, ctypes.c_uint, ctypes.c_char_p, pointer]
    msi.libmsi_summary_info_new.restype = pointer
    msi.libmsi_summary_info_new.argtypes = [pointer, ctypes.c_uint, pointer]
    msi.libmsi_summary_info_set_string.argtypes = [pointer, ctypes.c_int, ctypes.c_char_p,
                                                   pointer]
    msi.libmsi_summary_info_persist.argtypes = [pointer, pointer]
    msi.libmsi_database_commit.argtypes = [pointer, pointer]
    database = msi.libmsi_database_new(path.encode(), LIBMSI_DB_FLAGS_TRANSACT, None, None)
    summary = database and msi.libmsi_summary_info_new(database, 1, None)
    if not (summary and msi.libmsi_summary_info_set_string(summary, LIBMSI_PROPERTY_TITLE,
                                                            title.encode(), None)
            and msi.libmsi_summary_info_persist(summary, None)
            and msi.libmsi_database_commit(database, None)):
        sys.exit(f"msi_title.py: cannot set the title of {path}")


if __name__ == "__main__":
    main()
