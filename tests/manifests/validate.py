#!/usr/bin/env python3
"""Checks the release's scoop and winget manifests against the package
managers' own JSON schemas, kept beside this file: libro.json against
scoop's, and each winget manifest against the schema of its ManifestType
and ManifestVersion, which its first line must name for editors. Also that
the programs they name are in the ZIP, that scoop downloads for 64-bit
Windows alone, and that its autoupdate gives this version's address and
folder again.

    validate.py DIST
"""
import json
import pathlib
import sys
import zipfile

import jsonschema
import yaml

HERE = pathlib.Path(__file__).parent
WINGET_SCHEMA_URL = "https://aka.ms/winget-manifest.{kind}.{version}.schema.json"


class WingetLoader(yaml.SafeLoader):
    """YAML as winget reads it: a date (ReleaseDate) stays the text it is."""


WingetLoader.yaml_implicit_resolvers = {
    first: [(tag, regexp) for tag, regexp in resolvers if tag != "tag:yaml.org,2002:timestamp"]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}


def errors(instance, schema_path):
    schema = json.loads(schema_path.read_text(encoding="utf-8"))
    validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
    return [f"{'/'.join(map(str, e.absolute_path)) or '(top)'}: {e.message}"
            for e in validator.iter_errors(instance)]


def check_winget(path):
    text = path.read_text(encoding="utf-8")
    manifest = yaml.load(text, Loader=WingetLoader)
    kind, version = manifest.get("ManifestType"), manifest.get("ManifestVersion")
    schema_path = HERE / "winget" / f"manifest.{kind}.{version}.json"
    if not schema_path.exists():
        return [f"no schema for a {kind} manifest of version {version}"]
    found = errors(manifest, schema_path)
    first = text.splitlines()[0]
    url = WINGET_SCHEMA_URL.format(kind=kind, version=version)
    if first != f"# yaml-language-server: $schema={url}":
        found.append(f"the first line is {first!r}, not the schema's {url}")
    return found


def check_scoop(path, zip_contents):
    manifest = json.loads(path.read_text(encoding="utf-8"))
    found = errors(manifest, HERE / "scoop" / "schema.json")
    program = f"{manifest['extract_dir']}/{manifest['bin']}"
    if program not in zip_contents:
        found.append(f"{program} is not in the ZIP")
    # For x64 alone: offered to a 32-bit or Arm system, it would not run.
    autoupdate = manifest["autoupdate"]
    if set(manifest.get("architecture", {})) != {"64bit"} or {"url", "hash"} & manifest.keys():
        return found + ["the download is not under architecture.64bit alone"]
    if set(autoupdate.get("architecture", {})) != {"64bit"} or "url" in autoupdate:
        return found + ["autoupdate's download is not under architecture.64bit alone"]
    released = manifest["architecture"]["64bit"]
    again = autoupdate["architecture"]["64bit"]["url"].replace("$version", manifest["version"])
    if again != released["url"]:
        found.append(f"autoupdate's url gives {again}, not {released['url']}")
    again = autoupdate["extract_dir"].replace("$version", manifest["version"])
    if again != manifest["extract_dir"]:
        found.append(f"autoupdate's extract_dir gives {again}, not {manifest['extract_dir']}")
    return found


def check_nested_files(path, zip_contents):
    manifest = yaml.load(path.read_text(encoding="utf-8"), Loader=WingetLoader)
    return [f"{nested['RelativeFilePath']} is not in the ZIP"
            for installer in manifest["Installers"]
            for nested in installer.get("NestedInstallerFiles", [])
            if nested["RelativeFilePath"].replace("\\", "/") not in zip_contents]


def main(dist):
    dist = pathlib.Path(dist)
    zip_contents = zipfile.ZipFile(next(dist.glob("*-win64.zip"))).namelist()
    results = {dist / "libro.json": check_scoop(dist / "libro.json", zip_contents)}
    winget = sorted(dist.glob("*.yaml"))
    kinds = sorted(yaml.load(path.read_text(encoding="utf-8"), Loader=WingetLoader)
                   .get("ManifestType", "") for path in winget)
    if kinds != ["defaultLocale", "installer", "locale", "version"]:
        results[dist] = [f"winget's manifests are {kinds}, not a version, an installer, "
                         "a default locale and another locale"]
    for path in winget:
        results[path] = check_winget(path)
    installer = dist / "libro.libro.installer.yaml"
    results[installer] += check_nested_files(installer, zip_contents)
    for path, found in results.items():
        for error in found:
            print(f"{path}: {error}", file=sys.stderr)
    return 1 if any(results.values()) else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
