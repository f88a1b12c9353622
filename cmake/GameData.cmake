# The data build of a game: one function that turns a game's source folder into the data folder
# the program reads, with the tools of tools/ (and sox and lame for sounds):
#
#   images/<name>.art          mopt-artgen, then mopt-respack  ->  images/<name>.sheet, <name>.png
#   images/<name>.<kind>.txt   mopt-respack                    ->  images/<name>.<kind>
#   fonts/<name>.fontdef       mopt-fontgen, then mopt-respack ->  fonts/<name>.font, <name>.png
#   localization/<name>.<kind>.txt  mopt-respack               ->  localization/<name>.<kind>
#   audio/sounds.txt           sox (and lame for .mp3)         ->  audio/<file>
#   scripts/**.lua             mopt-scriptpack                 ->  scripts/**.lua (enciphered)
#   levels/**.lua              mopt-scriptpack --level         ->  levels/**.lua (enciphered)
#
#   mopt_add_game_data(<target> <source folder> <output folder>)
#
# makes the target (part of every build) that writes <output folder>/data_iphone, the folder
# that the program's --data <output folder> reads. Each step runs only when its input or its
# tool changed. What the generators draw (pictures, glyphs, descriptions) goes to a folder of
# its own under <build folder>/<target>.work, one per art file and font definition, so nothing
# is written into the source folder and two fonts never share their glyph files. The target's
# property MOPT_DATA_FOLDER holds the data folder.
#
# The data folder holds exactly what the sources make. A build of the target configures again by
# itself when a source of these kinds was added or removed (the globs are checked at every build,
# and audio/sounds.txt is read again when it changes); once every step has run, the script
# prune-game-data beside this file removes every file that no step makes any more: the outputs of
# a removed or renamed source, or anything else left in the folder. What the steps write is kept,
# among it the pictures that a hand-written description packs (mopt-respack lists them); the work
# folders are left alone.
#
# A step that fails leaves none of its outputs behind, nor those of the steps that follow from it
# (a sheet drawn from a broken art file), so no run uses data older than its sources: each step
# first removes them, and what sox and lame write reaches the data folder only when they succeed.
# The target <target>_bundle also writes the data folder packed into one bundle with its index
# (mopt-bundle) into <output folder>/bundled/data_iphone, unless the folder that called the
# function makes a target of that name itself; packed after the data target, it holds exactly
# what the data folder does. Each data target and its output folder are listed in
# <build folder>/data-targets.txt ("<target> <output folder>" a line), which scripts/run reads to
# rebuild the data of the folder its --data names (and the bundle, for <output folder>/bundled).

find_program(MOPT_SOX sox)
find_program(MOPT_LAME lame)
find_path(MOPT_FONT_DIR DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu
          DOC "Folder of the faces that font definitions name (Debian fonts-dejavu-core; scripts/setup-deps installs it)")

set(MOPT_GAME_DATA_PRUNE ${CMAKE_CURRENT_LIST_DIR}/prune-game-data)
set(MOPT_DATA_TARGETS_FILE ${CMAKE_BINARY_DIR}/data-targets.txt)
file(WRITE ${MOPT_DATA_TARGETS_FILE} "")

# The bundle target of a data target, made when the folder that added the data has been read.
function(_mopt_add_data_bundle target data output)
  if(NOT TARGET ${target}_bundle)
    add_custom_target(${target}_bundle
      COMMAND mopt-bundle ${data} ${output}/bundled/data_iphone
      DEPENDS ${target} mopt-bundle
      COMMENT "Packing the data folder ${data} into ${output}/bundled/data_iphone")
  endif()
endfunction()

function(mopt_add_game_data target source output)
  get_filename_component(src ${source} ABSOLUTE)
  set(data ${output}/data_iphone)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}.work)
  if(NOT EXISTS ${src}/scripts/gamelogic.lua)
    message(FATAL_ERROR "${src}: a game folder needs scripts/gamelogic.lua, the game logic the program starts")
  endif()
  foreach(folder images fonts audio localization levels scripts)
    file(MAKE_DIRECTORY ${data}/${folder})
  endforeach()
  set(outputs "")
  set(written "")  # lists of the files that steps name only when they run

  # Resource descriptions written by hand: the output is named like the description without ".txt".
  # The pictures that a description packs beside it are named inside it: the step lists them.
  foreach(folder images localization)
    file(GLOB descriptions CONFIGURE_DEPENDS ${src}/${folder}/*.txt)
    foreach(description IN LISTS descriptions)
      get_filename_component(name ${description} NAME)
      string(REGEX REPLACE "\\.txt$" "" name ${name})
      set(out ${data}/${folder}/${name})
      add_custom_command(OUTPUT ${out} ${work}/${folder}/${name}.outputs
        COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
        COMMAND mopt-respack ${description} ${out} --depfile ${work}/${folder}/${name}.d
                --outputs ${work}/${folder}/${name}.outputs
        DEPENDS mopt-respack ${description}
        DEPFILE ${work}/${folder}/${name}.d
        COMMENT "Packing ${folder}/${name}")
      list(APPEND outputs ${out})
      list(APPEND written ${work}/${folder}/${name}.outputs)
    endforeach()
    file(MAKE_DIRECTORY ${work}/${folder})
  endforeach()

  # Sprite sheets drawn by the art generator: pictures and sheet description in a folder per sheet.
  file(GLOB arts CONFIGURE_DEPENDS ${src}/images/*.art)
  foreach(art IN LISTS arts)
    get_filename_component(name ${art} NAME_WE)
    set(sheet ${work}/images/${name}/sheet.txt)
    add_custom_command(OUTPUT ${sheet}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${sheet} ${data}/images/${name}.sheet ${data}/images/${name}.png
      COMMAND mopt-artgen ${art} ${sheet} --sheet ${name}.png
      DEPENDS mopt-artgen ${art}
      COMMENT "Drawing the pictures of images/${name}.art")
    add_custom_command(OUTPUT ${data}/images/${name}.sheet ${data}/images/${name}.png
      COMMAND ${CMAKE_COMMAND} -E rm -f ${data}/images/${name}.sheet ${data}/images/${name}.png
      COMMAND mopt-respack ${sheet} ${data}/images/${name}.sheet
      DEPENDS mopt-respack ${sheet}
      COMMENT "Packing images/${name}.sheet")
    list(APPEND outputs ${data}/images/${name}.sheet ${data}/images/${name}.png)
  endforeach()

  # Bitmap fonts rendered from the faces of MOPT_FONT_DIR: glyphs and description in a folder per font.
  file(GLOB definitions CONFIGURE_DEPENDS ${src}/fonts/*.fontdef)
  if(definitions AND NOT MOPT_FONT_DIR)
    message(FATAL_ERROR "DejaVuSans-Bold.ttf not found for the fonts of ${src}: run scripts/setup-deps (fonts-dejavu-core)")
  endif()
  foreach(definition IN LISTS definitions)
    get_filename_component(name ${definition} NAME_WE)
    set(description ${work}/fonts/${name}/font.txt)
    add_custom_command(OUTPUT ${description}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${description} ${data}/fonts/${name}.font ${data}/fonts/${name}.png
      COMMAND mopt-fontgen ${definition} ${description} --image ${name}.png --fonts ${MOPT_FONT_DIR}
      DEPENDS mopt-fontgen ${definition}
      COMMENT "Rendering the glyphs of fonts/${name}.fontdef")
    add_custom_command(OUTPUT ${data}/fonts/${name}.font ${data}/fonts/${name}.png
      COMMAND ${CMAKE_COMMAND} -E rm -f ${data}/fonts/${name}.font ${data}/fonts/${name}.png
      COMMAND mopt-respack ${description} ${data}/fonts/${name}.font
      DEPENDS mopt-respack ${description}
      COMMENT "Packing fonts/${name}.font")
    list(APPEND outputs ${data}/fonts/${name}.font ${data}/fonts/${name}.png)
  endforeach()

  # Sounds made by sox from the lines of audio/sounds.txt (read when the build is configured).
  set(sounds ${src}/audio/sounds.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sounds})
  if(EXISTS ${sounds})
    if(NOT MOPT_SOX OR NOT MOPT_LAME)
      message(FATAL_ERROR "sox and lame make the sounds of ${sounds}: run scripts/setup-deps")
    endif()
    file(MAKE_DIRECTORY ${work}/audio)
    file(STRINGS ${sounds} lines REGEX "^[^#]")
    foreach(line IN LISTS lines)
      separate_arguments(words UNIX_COMMAND "${line}")
      list(LENGTH words count)
      if(count LESS 3)
        message(FATAL_ERROR "${sounds}: \"${line}\" needs a file, a channel count and sox effects")
      endif()
      list(POP_FRONT words file channels)
      set(sox ${MOPT_SOX} -R -r 44100 -c ${channels} -n -r 44100 -c 1 -b 16)
      if(file MATCHES "\\.mp3$")
        string(REGEX REPLACE "\\.mp3$" ".wav" wav ${file})
        add_custom_command(OUTPUT ${data}/audio/${file}
          COMMAND ${CMAKE_COMMAND} -E rm -f ${data}/audio/${file}
          COMMAND ${sox} ${work}/audio/${wav} ${words}
          COMMAND ${MOPT_LAME} --quiet -m m -b 96 ${work}/audio/${wav} ${work}/audio/${file}
          COMMAND ${CMAKE_COMMAND} -E copy ${work}/audio/${file} ${data}/audio/${file}
          DEPENDS ${sounds}
          COMMENT "Making audio/${file}")
      else()
        add_custom_command(OUTPUT ${data}/audio/${file}
          COMMAND ${CMAKE_COMMAND} -E rm -f ${data}/audio/${file}
          COMMAND ${sox} ${work}/audio/${file} ${words}
          COMMAND ${CMAKE_COMMAND} -E copy ${work}/audio/${file} ${data}/audio/${file}
          DEPENDS ${sounds}
          COMMENT "Making audio/${file}")
      endif()
      list(APPEND outputs ${data}/audio/${file})
    endforeach()
  endif()

  # Scripts and levels, enciphered and packed as the game reads them.
  foreach(folder scripts levels)
    set(flags "")
    if(folder STREQUAL "levels")
      set(flags --level)
    endif()
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS RELATIVE ${src}/${folder} ${src}/${folder}/*.lua)
    foreach(script IN LISTS scripts)
      get_filename_component(subfolder ${data}/${folder}/${script} DIRECTORY)
      file(MAKE_DIRECTORY ${subfolder})
      add_custom_command(OUTPUT ${data}/${folder}/${script}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${data}/${folder}/${script}
        COMMAND mopt-scriptpack ${flags} ${src}/${folder}/${script} ${data}/${folder}/${script}
        DEPENDS mopt-scriptpack ${src}/${folder}/${script}
        COMMENT "Packing ${folder}/${script}")
      list(APPEND outputs ${data}/${folder}/${script})
    endforeach()
  endforeach()

  # Once every step has run, the files that no step makes any more (those of a removed or renamed
  # source, or anything else left in the data folder) are removed: again whenever an output, the
  # list of outputs (rewritten only when it changes) or a step's own list changes, not on every
  # build. After the steps, so that nothing they write is taken away or missed.
  set(listed ${work}/outputs.txt)
  string(REPLACE ";" "\n" text "${outputs}\n")
  set(old "")
  if(EXISTS ${listed})
    file(READ ${listed} old)
  endif()
  if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${listed} "${text}")
  endif()
  add_custom_command(OUTPUT ${work}/pruned.stamp
    COMMAND bash ${MOPT_GAME_DATA_PRUNE} ${data} ${listed} ${written}
    COMMAND ${CMAKE_COMMAND} -E touch ${work}/pruned.stamp
    DEPENDS ${MOPT_GAME_DATA_PRUNE} ${listed} ${outputs} ${written}
    COMMENT "Removing from ${data} the files that no source makes"
    VERBATIM)

  add_custom_target(${target} ALL DEPENDS ${outputs} ${work}/pruned.stamp)
  set_target_properties(${target} PROPERTIES MOPT_DATA_FOLDER ${data})
  get_filename_component(out ${output} ABSOLUTE)
  file(APPEND ${MOPT_DATA_TARGETS_FILE} "${target} ${out}\n")
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _mopt_add_data_bundle [[${target}]] [[${data}]] [[${out}]])")
endfunction()
