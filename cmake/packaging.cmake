# CPack settings for the Debian package: `cpack` in the build tree packages what `cmake --install`
# puts in place, and dpkg-shlibdeps works out the Qt and C++ library dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vintrope)
set(CPACK_PACKAGE_DESCRIPTION "\
Vintrope writes scores for the 10-hole diatonic harmonica in C for players
who do not read staff notation: each click on a cell of the note chart adds
that note to a plain-text score, opened from and saved to Shift-JIS text
files.
Every note entered sounds as a harmonica, and the score plays back with its
lengths, at any tempo, in the key of another harmonica, with a metronome and
at a concert pitch from 430 to 450 Hz. Tunes are imported from MIDI, MusicXML
and ABC files in the key easiest to play; scores are exported as MusicXML,
MIDI and PDF. Listening to the microphone writes the notes played on the
harmonica into the score.
The user interface is in Japanese.")
set(CPACK_STRIP_FILES ON)
# A stripped install also drops the .comment section, the compiler's name and version that every
# object file carries, as Debian's own packages do. Runs after every other install rule.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(binary ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:vintrope>
                ${CMAKE_INSTALL_LIBDIR}/vintrope/modules/$<TARGET_FILE_NAME:vintrope_aubio>)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vintrope developers <dev@vintrope.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The project has no web site of its own yet: the package names none.
set(CPACK_PACKAGE_HOMEPAGE_URL "")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window font is replaced by IPA P Gothic, which only this package provides; the harmonica
# sound is libfluidsynth3 playing the General MIDI soundfont of fluid-soundfont-gm, through
# libpulse0; libzip4 unpacks compressed MusicXML for import. The program loads libfluidsynth3,
# libpulse0 and libzip4 at run time, so shlibdeps cannot see them. The notes played into the
# microphone are heard by the package's own aubio module, whose FFTW shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, qt6-translations-l10n, fluid-soundfont-gm, libfluidsynth3, libpulse0, libzip4")
# The sound goes out through a PulseAudio server, which PipeWire desktops serve as well; without
# one the program stays silent and says why, so a sound server is recommended rather than required.
# abcmidi's abc2midi converts ABC tunes for import; without it only ABC files cannot be read.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, abcmidi")

include(CPack)
