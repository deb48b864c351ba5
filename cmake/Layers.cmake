# Every target is compiled with the same options, so that one precompiled header serves them all.
# Sources are found by folder: a new file needs no entry anywhere.

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
# Windows register themselves by class name, so a layer is needed even when none of its symbols is.
add_link_options(-Wl,--no-as-needed)

add_library(common INTERFACE)
target_include_directories(common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(common INTERFACE -fPIC -fno-semantic-interposition -Wall -Wextra
    -Wno-missing-field-initializers $<$<BOOL:${TABREL_WERROR}>:-Werror>)
target_link_libraries(common INTERFACE Qt6::Widgets Qt6::PrintSupport Qt6::Network ICU::uc ICU::i18n
    OpenSSL::Crypto Cups::Cups PkgConfig::MARIADB PkgConfig::SHEETS PkgConfig::CURL PkgConfig::CHINESE)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "// Gives a target a source.\n")
add_library(qt_headers OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
target_link_libraries(qt_headers PRIVATE common)
set(PRECOMPILED <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDateTime> <QDir> <QFile> <QFrame> <QGroupBox>
    <QHash> <QJsonArray> <QJsonObject> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPainter> <QPointer> <QProgressBar>
    <QPushButton> <QRadioButton> <QRegularExpression> <QScopeGuard> <QSet> <QTimer> <QWidget> <algorithm> <any>
    <functional> <map> <memory> <optional> <variant> <vector>)
target_precompile_headers(qt_headers PRIVATE ${PRECOMPILED})

# CMake 3.25 does not run moc again when a target only gains files, so each configuring forgets its last run.
function(use_moc target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

function(use_common_settings target)
    target_link_libraries(${target} PUBLIC common)
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    use_moc(${target})
    target_precompile_headers(${target} REUSE_FROM qt_headers)
endfunction()

# Compiles files into the target as :/<prefix>/<file name>.
function(add_flat_resources target prefix)
    if(NOT ARGN)
        return()
    endif()
    foreach(file ${ARGN})
        get_filename_component(name ${file} NAME)
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()
    qt_add_resources(${target} ${target}_${prefix} PREFIX /${prefix} FILES ${ARGN})
endfunction()

# A layer holds every .cpp below its folder. Its .json files are data definitions (:/definitions/), and
# the files of any sub-folder named "resources" are found under :/resources/.
function(add_layer target folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
    set(sources ${files})
    set(definitions ${files})
    set(resources ${files})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(FILTER definitions INCLUDE REGEX "\\.json$")
    list(FILTER definitions EXCLUDE REGEX "/resources/[^/]+$")
    list(FILTER resources INCLUDE REGEX "/resources/[^/]+$")

    add_library(${target} SHARED ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    use_common_settings(${target})
    target_link_libraries(${target} PUBLIC ${ARGN})
    # A use of a higher layer fails here, at link time.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
    add_flat_resources(${target} definitions ${definitions})
    add_flat_resources(${target} resources ${resources})
endfunction()
