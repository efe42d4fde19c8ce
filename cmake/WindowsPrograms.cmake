# What makes a program a Windows program: its icon and version resource, and, for a windowed program, no console.
# The icons are drawn at build time from the same pictures as the Linux desktop's (share/icons/*.svg) with
# rsvg-convert (librsvg2-bin) and put together with icotool (icoutils).

find_program(FITMARK_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FITMARK_ICOTOOL icotool REQUIRED)
set(FITMARK_WINDOWS_ICON_SIZES 16 24 32 48 64 256)

# Draws share/icons/NAME.svg into OUTPUT.ico at the usual Windows sizes.
function(fitmark_windows_icon name output)
    set(picture ${CMAKE_SOURCE_DIR}/share/icons/${name}.svg)
    set(renders)
    foreach(size IN LISTS FITMARK_WINDOWS_ICON_SIZES)
        set(render ${output}-${size}.png)
        add_custom_command(OUTPUT ${render}
            COMMAND ${FITMARK_RSVG_CONVERT} --width=${size} --height=${size} --output=${render} ${picture}
            DEPENDS ${picture}
            VERBATIM)
        list(APPEND renders ${render})
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${FITMARK_ICOTOOL} --create --output=${output} ${renders}
        DEPENDS ${renders}
        COMMENT "Drawing the icon ${name}.ico"
        VERBATIM)
endfunction()

# The picture of Stowbox archives, which Stowadd carries for Explorer, and Fitmark's for the installer.
fitmark_windows_icon(application-x-stowbox ${CMAKE_BINARY_DIR}/icons/stowbox-archive.ico)
fitmark_windows_icon(org.fitmark.Fitmark ${CMAKE_BINARY_DIR}/icons/setup.ico)
add_custom_target(windows_icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icons/stowbox-archive.ico ${CMAKE_BINARY_DIR}/icons/setup.ico)

# Gives TARGET its manifest (cmake/program.manifest.in), its version resource, which Explorer's Details show, with
# DESCRIPTION, the program's name, as its FileDescription, which Task Manager shows; and, when ICON names a picture of
# share/icons, that icon as the program's own (IDI_ICON1, which Qt's windows also take as theirs). A windowed
# program (WINDOWED) opens no console window.
function(fitmark_windows_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOWED" "DESCRIPTION;ICON" "EXTRA_ICONS")
    set(FITMARK_RC_NAME ${target})
    set(FITMARK_RC_DESCRIPTION "${arg_DESCRIPTION}")
    set(FITMARK_RC_ICONS "")
    set(icons)
    if(arg_ICON)
        set(icon ${CMAKE_BINARY_DIR}/icons/${target}.ico)
        fitmark_windows_icon(${arg_ICON} ${icon})
        string(APPEND FITMARK_RC_ICONS "IDI_ICON1 ICON \"${icon}\"\n")
        list(APPEND icons ${icon})
    endif()
    # Further icons by number, for the file types whose pictures the program carries.
    set(number 2)
    foreach(extra IN LISTS arg_EXTRA_ICONS)
        string(APPEND FITMARK_RC_ICONS "${number} ICON \"${extra}\"\n")
        list(APPEND icons ${extra})
        math(EXPR number "${number} + 1")
    endforeach()
    set(FITMARK_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/program.manifest.in ${FITMARK_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icons};${FITMARK_RC_MANIFEST}")
    target_sources(${target} PRIVATE ${rc})
    if(arg_WINDOWED)
        set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
endfunction()

# The offscreen platform of the window tests finds fonts only in the folder QT_QPA_FONTDIR names, which the
# emulator of the 64-bit toolchain gives: one folder with the faces that the Linux tests find through fontconfig.
if(FITMARK_FONT_FOLDER)
    file(GLOB faces /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf)
    file(MAKE_DIRECTORY ${FITMARK_FONT_FOLDER})
    foreach(face IN LISTS faces)
        get_filename_component(face_name ${face} NAME)
        file(CREATE_LINK ${face} ${FITMARK_FONT_FOLDER}/${face_name} SYMBOLIC)
    endforeach()
endif()
