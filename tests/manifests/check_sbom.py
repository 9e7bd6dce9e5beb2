#!/usr/bin/env python3
"""Checks the release's software bill of materials: it passes SPDX 2.3's
JSON schema, kept beside this file; it lists every file of SHA256SUMS but
itself, each once, with the SHA-256 that SHA256SUMS gives it and the SHA-1
of the file; SHA256SUMS lists it; and its identifiers and package
verification code hold; and, when the source tarball has a COMMIT, the
project's source information names that commit.

    check_sbom.py DIST
"""
import hashlib
import json
import pathlib
import sys
import tarfile

import jsonschema

HERE = pathlib.Path(__file__).parent


def digests(path):
    data = path.read_bytes()
    return hashlib.sha1(data).hexdigest(), hashlib.sha256(data).hexdigest()


def check(dist):
    sums = {}
    for line in (dist / "SHA256SUMS").read_text(encoding="utf-8").splitlines():
        digest, name = line.split("  ", 1)
        sums[name] = digest
    documents = sorted(dist.glob("*.spdx.json"))
    if len(documents) != 1:
        return [f"one SPDX document expected in {dist}, not {len(documents)}"]
    document = documents[0]
    sbom = json.loads(document.read_text(encoding="utf-8"))
    schema = json.loads((HERE / "spdx" / "spdx-schema.json").read_text(encoding="utf-8"))
    validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
    found = [f"{'/'.join(map(str, e.absolute_path)) or '(top)'}: {e.message}"
             for e in validator.iter_errors(sbom)]
    if found:
        return [f"{document}: {error}" for error in found]

    if document.name not in sums:
        found.append("SHA256SUMS does not list it")
    listed = {}
    for entry in sbom["files"]:
        name = entry["fileName"].removeprefix("./")
        if name in listed:
            found.append(f"{name} is listed twice")
        checksums = {c["algorithm"]: c["checksumValue"] for c in entry["checksums"]}
        listed[name] = checksums
        if name not in sums:
            found.append(f"{name} is not in SHA256SUMS")
            continue
        if checksums.get("SHA256") != sums[name]:
            found.append(f"{name}: SHA-256 {checksums.get('SHA256')}, SHA256SUMS {sums[name]}")
        sha1 = digests(dist / name)[0]
        if checksums.get("SHA1") != sha1:
            found.append(f"{name}: SHA-1 {checksums.get('SHA1')}, the file's {sha1}")
    for name in sums.keys() - listed.keys() - {document.name}:
        found.append(f"{name} of SHA256SUMS is not listed")

    ids = [element["SPDXID"] for element in sbom["packages"] + sbom["files"]]
    ids.append(sbom["SPDXID"])
    if len(set(ids)) != len(ids):
        found.append("an SPDX identifier is given twice")
    for relationship in sbom["relationships"]:
        for end in ("spdxElementId", "relatedSpdxElement"):
            if relationship[end] not in ids:
                found.append(f"a relationship names {relationship[end]}, which it does not hold")
    project = sbom["packages"][0]
    if sorted(project["hasFiles"]) != sorted(entry["SPDXID"] for entry in sbom["files"]):
        found.append("the project's package does not hold every file listed")
    code = hashlib.sha1("".join(sorted(c["SHA1"] for c in listed.values())).encode()).hexdigest()
    if project["packageVerificationCode"]["packageVerificationCodeValue"] != code:
        found.append(f"the package verification code is not {code}")
    commit = tarball_commit(dist, project["versionInfo"])
    if commit is not None and project.get("sourceInfo") != f"The git commit {commit}":
        found.append(f"the project's sourceInfo is {project.get('sourceInfo')!r}, "
                     f"not the tarball's commit, {commit}")
    return [f"{document}: {error}" for error in found]


def tarball_commit(dist, version):
    """The first line of the source tarball's COMMIT, or None without one."""
    name = f"libro-{version}"
    with tarfile.open(dist / f"{name}.tar.gz") as tarball:
        try:
            member = tarball.extractfile(f"{name}/COMMIT")
        except KeyError:
            return None
        return member.read().decode("utf-8").split("\n", 1)[0]


def main(dist):
    found = check(pathlib.Path(dist))
    for error in found:
        print(error, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
