# Re-pricing saved quotations after the data changed. The quotations of quotes.zrun are saved on
# the demo data (old/); prices/ is the demo data with a changed price list, catalogue/ the demo
# data with a changed catalogue, made here from the demo's own sources. Then `zemo reprice` runs
# over them; what each command prints must equal `expected`, in the transcript format of
# cmake/RunTranscript.cmake. Also checked: what -o writes is byte for byte what Get
# Configuration followed by Save Configuration as writes, and it loads again unchanged.
#   cmake -DZEMO=... -DDEMO=build/data/demo -DDEMO_SOURCE=data/demo -DFOLDER=... -DWORK=...
#         -DACTUAL=... -P run.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/Transcript.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SOURCE_DATE_EPOCH} 0)
set(ENV{LC_ALL} C)

foreach(dir old prices catalogue)
  file(COPY ${DEMO}/zemow.cfg ${DEMO}/pricing.pro ${DEMO}/PRICES.DAT ${DEMO}/ADDENDA.DAT
       DESTINATION ${WORK}/${dir})
endforeach()

# Replaces OLD by NEW in the file, once; OLD must be there exactly once after ANCHOR.
function(edit file anchor old new)
  file(READ ${file} text)
  string(FIND "${text}" "${anchor}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${file}: no '${anchor}'")
  endif()
  string(SUBSTRING "${text}" 0 ${at} head)
  string(SUBSTRING "${text}" ${at} -1 tail)
  string(FIND "${tail}" "${old}" pos)
  if(pos LESS 0)
    message(FATAL_ERROR "${file}: no '${old}' after '${anchor}'")
  endif()
  string(LENGTH "${old}" length)
  string(SUBSTRING "${tail}" 0 ${pos} before)
  math(EXPR rest "${pos} + ${length}")
  string(SUBSTRING "${tail}" ${rest} -1 after)
  file(WRITE ${file} "${head}${before}${new}${after}")
endfunction()

# (a) The price list changes: D325SX dearer, HD210 cheaper, TAPE250 leaves the price list (its
# addenda price counts now), CDROM leaves the addenda (no price).
edit(${WORK}/prices/PRICES.DAT "D325SX " "1,795.00" "1,845.00")
edit(${WORK}/prices/PRICES.DAT "HD210 " "545.00" "499.00")
edit(${WORK}/prices/PRICES.DAT "TAPE250 " "TAPE250      695.00   8.25   250MB tape backup, internal\n" "")
edit(${WORK}/prices/ADDENDA.DAT "CDROM " "CDROM        449.00   8.25   CD-ROM drive, internal SCSI\n" "")

# (b) The catalogue changes: CDROM is removed, NET16 allows one card instead of two, TAPE250
# excludes HD210, FDD144 is no longer offered for the D325SX, and the D433 keeps one of its
# three front bays.
set(source ${WORK}/catalogue/zemow.yaml)
file(COPY ${DEMO_SOURCE}/zemow.yaml DESTINATION ${WORK}/catalogue)
edit(${source} "    - id: cdrom\n" "    - id: cdrom
      type: cat4
      part: \"CDROM\"
      descr: \"CD-ROM drive, internal SCSI\"
      entries:
        - text: \"Needs a SCSI host adapter\"
        - needbay: {count: 1, width: \"5\", height: \"H\", attrs: \"E\"}
" "")
edit(${source} "part: \"NET16\"" "maxcount: 2" "maxcount: 1")
edit(${source} "part: \"TAPE250\"" "entries:\n" "entries:\n        - excludes: \"HD210\"\n")
edit(${source} "part: \"FDD144\"" "entries:\n" "entries:\n        - invalidsys: \"D325SX\"\n")
edit(${source} "part: \"D433\"" "bays: {count: 3," "bays: {count: 1,")

set(transcript "")
# Runs `zemo ARGS` in WORK and adds it to the transcript.
function(zemo)
  execute_process(COMMAND ${ZEMO} ${ARGN} WORKING_DIRECTORY ${WORK} INPUT_FILE /dev/null
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  list(JOIN ARGN " " line)
  transcript_entry("${line}" "${out}" "${err}" "${rc}")
  set(transcript "${transcript}" PARENT_SCOPE)
endfunction()

# Runs `zemo ARGS` quietly; it must succeed.
function(quietly)
  execute_process(COMMAND ${ZEMO} ${ARGN} WORKING_DIRECTORY ${WORK} INPUT_FILE /dev/null
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zemo ${ARGN}: exit ${rc}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

quietly(catalogue compile catalogue/zemow.yaml -o catalogue/zemow.cfg)
quietly(run -C old ${FOLDER}/quotes.zrun)
file(WRITE ${WORK}/BAD.CFF "not a configuration\n")
file(MAKE_DIRECTORY ${WORK}/folder.CFF)

# Nothing changed yet; then the price list; then the catalogue.
zemo(reprice -C old Q1.CFF Q2.CFF Q3.CFF)
zemo(reprice -C prices Q1.CFF Q2.CFF Q3.CFF)
zemo(reprice -C catalogue Q1.CFF Q2.CFF Q3.CFF)
# Another pricing option, with its discount.
zemo(reprice -C old -p 1 -d 10,5 Q2.CFF)
# Files that cannot be loaded, among good ones: the others are still done.
zemo(reprice -C prices Q3.CFF BAD.CFF missing.CFF folder.CFF Q2.CFF)
# Saved re-priced, then loaded again: nothing changes any more.
zemo(reprice -C prices -o repriced Q1.CFF Q2.CFF Q3.CFF)
zemo(reprice -C prices repriced/Q1.CFF repriced/Q2.CFF repriced/Q3.CFF)
# A copy would replace another file of the run, or two files have the same name: those are
# not done, and nothing is lost.
zemo(reprice -C prices -o repriced Q1.CFF repriced/Q1.CFF)
file(COPY ${WORK}/Q2.CFF DESTINATION ${WORK}/other)
zemo(reprice -C prices -o again Q2.CFF other/Q2.CFF Q3.CFF)
# Usage errors.
zemo(reprice -C prices)
zemo(reprice -C prices -p 7 Q1.CFF)
zemo(reprice -C prices -d 10,5 Q1.CFF)
zemo(reprice -C prices -x Q1.CFF)

# What -o wrote is what Get Configuration and Save Configuration as write.
file(WRITE ${WORK}/resave.zrun "get Q1.CFF\nsave-as R1.CFF\nget Q2.CFF\nsave-as R2.CFF\n")
quietly(run -C prices resave.zrun)
foreach(n 1 2)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/repriced/Q${n}.CFF
                          ${WORK}/R${n}.CFF RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "repriced/Q${n}.CFF differs from what Get and Save Configuration as write")
  endif()
endforeach()

transcript_compare("${transcript}" ${FOLDER}/expected ${ACTUAL})
