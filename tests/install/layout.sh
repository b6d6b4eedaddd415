# Sourced by the install tests: what an install puts under its prefix.
icon_sizes='16 22 24 32 48 64 128 256'

# The installed files relative to the prefix, one a line, sorted.
installed_files() {
  (
    printf '%s\n' bin/kelo bin/kelo-music share/applications/kelo-hd.desktop \
      share/doc/kelo-hd/changelog.Debian.gz share/doc/kelo-hd/copyright \
      share/icons/hicolor/scalable/apps/kelo-hd.svg share/lintian/overrides/kelo-hd \
      share/man/man1/kelo.1.gz share/man/man1/kelo-music.1.gz \
      share/metainfo/org.example.KeloHD.metainfo.xml
    for size in $icon_sizes; do echo "share/icons/hicolor/${size}x$size/apps/kelo-hd.png"; done
  ) | sort
}
