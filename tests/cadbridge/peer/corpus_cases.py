"""The writing loop the corpus generators share: each case in each DXF
version from its first on, as FOLDER/CASE_VERSION.dxf."""

import os

import ezdxf


def write_cases(folder, cases, versions, first=None, after=None, only=()):
    """Writes each case of `cases` (name: make(doc, modern), modern being
    false for R12) in each of `versions` from the case's first (`first`:
    name: version; else the oldest), then hands the file to its edit in
    `after` (name: edit(path, version)). `only`, when not empty, names the
    cases to write. A case that fails is named and left out."""
    os.makedirs(folder, exist_ok=True)
    first, after = first or {}, after or {}
    for name, make in cases.items():
        if only and name not in only:
            continue
        for version in versions[versions.index(first.get(name, versions[0])):]:
            doc = ezdxf.new(version, setup=True)
            try:
                make(doc, version != "R12")
            except Exception as e:
                print(name, version, "FAILED", repr(e))
                continue
            path = os.path.join(folder, f"{name}_{version}.dxf")
            doc.saveas(path)
            if name in after:
                after[name](path, version)
