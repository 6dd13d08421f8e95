# Third-party libraries, all from Debian packages.
#
# wxWidgets is split into two interface targets so that the layering is visible:
# wx::base (base, xml, net; compiled with wxUSE_GUI=0) for code that needs no window,
# wx::gui for window code.

find_program(WX_CONFIG wx-config REQUIRED)

function(dravnel_wx_target name flags_args libs_args)
    execute_process(COMMAND ${WX_CONFIG} --cxxflags ${flags_args}
                    OUTPUT_VARIABLE cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${WX_CONFIG} --libs ${libs_args}
                    OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(cxxflags UNIX_COMMAND "${cxxflags}")
    separate_arguments(libs UNIX_COMMAND "${libs}")
    set(includes "")
    set(defines "")
    set(options "")
    foreach(flag IN LISTS cxxflags)
        if(flag MATCHES "^-I(.*)")
            list(APPEND includes "${CMAKE_MATCH_1}")
        elseif(flag MATCHES "^-DwxUSE_GUI=0$")
            # Applied privately to headless targets only (dravnel_headless_definitions), so
            # that window code linking a headless library is not compiled without its GUI.
        elseif(flag MATCHES "^-D(.*)")
            list(APPEND defines "${CMAKE_MATCH_1}")
        else()
            list(APPEND options "${flag}")
        endif()
    endforeach()
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    # System includes keep wx's own warnings out of our -Werror builds.
    set_target_properties(${name} PROPERTIES
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_COMPILE_DEFINITIONS "${defines};wxNO_UNSAFE_WXSTRING_CONV=1"
        INTERFACE_COMPILE_OPTIONS "${options}"
        INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

dravnel_wx_target(wx_base_headless "base" "base,xml,net")
dravnel_wx_target(wx_gui "" "std,aui,html,xrc,webview,xml,net,adv,core,base,propgrid,richtext")
add_library(wx::base ALIAS wx_base_headless)
add_library(wx::gui ALIAS wx_gui)

find_package(Poco REQUIRED COMPONENTS Foundation Net NetSSL Crypto Util XML)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
# The picture libraries under wx's PNG and JPEG decoders, for the size in a file's header.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# The XML parser under wx's XML classes, for a scan that builds no document.
find_package(EXPAT REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

# The web view's own engine, for the switches wxWebView does not offer (the wx package
# builds its web view on the 4.0 API).
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBKIT2GTK REQUIRED IMPORTED_TARGET webkit2gtk-4.0)
# GTK itself, for the print settings that wxPrintData does not offer (the folder of "Print to
# File").
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
# The X client library under GDK, for what the window manager says on the root window (which
# window is active) where GDK keeps its own stale copy.
pkg_check_modules(XLIB REQUIRED IMPORTED_TARGET x11)
# The regular-expression engine under wxRegEx (32-bit characters, as wxString holds them),
# called directly where a search must start inside a text.
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-32)
# The desktop keyring (Secret Service) that keeps the account between runs.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
# GLib's D-Bus client, for the login manager's sleep and wake signals, and its key files
# for the desktop's autostart entries.
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
