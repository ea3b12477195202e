# The generated id header of a program: every named dialog, control and menu command once, with its id;
# a name given two ids, a named control without an id, or a name that is no identifier stops the build
# with a message that says where.
#
#   cmake -DGENERATOR=<GenerateControlIds.cmake> -DWORK=<folder> -P ControlIdsTest.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the generator on documents (name;text pairs), with the shared documents `shared` names; sets
# result, output and header in the caller.
set(shared "")
function(generate)
  set(inputs "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name text)
    file(WRITE ${WORK}/${name} "${text}")
    list(APPEND inputs ${WORK}/${name})
  endwhile()
  file(REMOVE ${WORK}/Ids.h)
  execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/Ids.h "-DINPUTS=${inputs}" ${shared} -P ${GENERATOR}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result ${code} PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
  set(header "")
  if(EXISTS ${WORK}/Ids.h)
    file(READ ${WORK}/Ids.h header)
  endif()
  set(header "${header}" PARENT_SCOPE)
endfunction()

function(expect_failure what message)
  if(result EQUAL 0)
    message(FATAL_ERROR "${what}: the generator accepted it")
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")  # cmake wraps long messages
  string(FIND "${flat}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: the message does not say \"${message}\":\n${output}")
  endif()
endfunction()

set(dialogs [=[{"dialogs": [{"id": 110, "name": "IDD_RUN", "size": [10, 10], "controls": [
  {"kind": "button", "name": "IDC_START", "id": 189, "rect": [0, 0, 1, 1]},
  {"kind": "button", "name": "IDOK", "id": 1, "rect": [0, 0, 1, 1]},
  {"kind": "static", "text": "unnamed", "rect": [0, 0, 1, 1]}]}]}]=])
set(menus [=[{"menus": [{"name": "M", "items": [{"text": "&File", "items": [
  {"text": "&New", "name": "IDM_NEW", "id": 102},
  {"text": "&Start", "name": "IDC_START", "id": 189}]}]}]}]=])
generate(a_dialogs.json "${dialogs}" b_dialogs.json "${menus}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "good documents refused:\n${output}")
endif()
foreach(line "inline constexpr int IDD_RUN = 110;" "inline constexpr int IDC_START = 189;"
             "inline constexpr int IDM_NEW = 102;")
  string(FIND "${header}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the header lacks \"${line}\":\n${header}")
  endif()
endforeach()
# A name shared by two files with the same id is written once; the host's own IDOK not at all.
string(REGEX MATCHALL "IDC_START" starts "${header}")
list(LENGTH starts count)
string(FIND "${header}" "IDOK" idok)
if(NOT count EQUAL 1 OR NOT idok EQUAL -1)
  message(FATAL_ERROR "IDC_START written ${count} times, IDOK at ${idok}:\n${header}")
endif()

# Named tool bar buttons and the commands no menu or bar shows are written beside the menu commands.
set(bars [=[{"toolbars": [{"name": "B", "items": [{"id": 270, "name": "ID_NEW_PROBLEM", "image": "TB"},
  {"separator": true}, {"id": 102, "image": "TB"}]}],
  "commands": [{"name": "ID_CLOSE_FRAME", "id": 100}, {"name": "IDM_NEW", "id": 102}]}]=])
generate(a_dialogs.json "${dialogs}" b_dialogs.json "${menus}" g_dialogs.json "${bars}")
foreach(line "inline constexpr int ID_NEW_PROBLEM = 270;" "inline constexpr int ID_CLOSE_FRAME = 100;")
  string(FIND "${header}" "${line}" at)
  if(NOT result EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "the header lacks \"${line}\":\n${output}${header}")
  endif()
endforeach()
set(no_command_id [=[{"commands": [{"name": "ID_LOST"}]}]=])
generate(h_dialogs.json "${no_command_id}")
expect_failure("a command without an id" "\"ID_LOST\" has no id")

set(twice [=[{"menus": [{"name": "M", "items": [{"text": "&Go", "name": "IDC_START", "id": 190}]}]}]=])
generate(a_dialogs.json "${dialogs}" c_dialogs.json "${twice}")
expect_failure("a name with two ids" "IDC_START is 190 here and 189 in a_dialogs.json, dialog 110")

set(no_id [=[{"dialogs": [{"id": 5, "size": [1, 1], "controls": [{"kind": "edit", "name": "IDC_NAME", "rect": [0, 0, 1, 1]}]}]}]=])
generate(d_dialogs.json "${no_id}")
expect_failure("a named control without an id" "\"IDC_NAME\" has no id")

set(bad_name [=[{"dialogs": [{"id": 5, "name": "idd-five", "size": [1, 1]}]}]=])
generate(e_dialogs.json "${bad_name}")
expect_failure("a name that is no identifier" "\"idd-five\" is not an upper-case identifier")

set(wrong_ok [=[{"dialogs": [{"id": 5, "size": [1, 1], "controls": [{"kind": "button", "name": "IDOK", "id": 3, "rect": [0, 0, 1, 1]}]}]}]=])
generate(f_dialogs.json "${wrong_ok}")
expect_failure("IDOK with another id" "IDOK must be 1, not 3")

# The documents every program shares: their names are checked against the program's but left to their
# own header, which the program's includes; a shared "controls" list names controls of no one template.
set(common [=[{"dialogs": [{"id": 3100, "name": "IDD_NEW", "size": [1, 1], "controls": [
  {"kind": "listbox", "name": "IDC_NEW_LIST", "id": 3100, "rect": [0, 0, 1, 1]}]}],
  "controls": [{"name": "IDC_BAR_LIST", "id": 2040}]}]=])
file(WRITE ${WORK}/common_dialogs.json "${common}")
set(shared "-DCOMMON=${WORK}/common_dialogs.json" -DCOMMON_HEADER=resources/common/CommonIds.h)
set(toolbars [=[{"dialogs": [{"id": 11406, "name": "IDD_TOOLBARS", "size": [1, 1], "controls": [
  {"kind": "listbox", "name": "IDC_BAR_LIST", "id": 2040, "rect": [0, 0, 1, 1]}]}]}]=])
generate(p_dialogs.json "${toolbars}")
string(FIND "${header}" "#include \"resources/common/CommonIds.h\"" included)
string(FIND "${header}" "inline constexpr int IDD_TOOLBARS = 11406;" own)
string(FIND "${header}" "IDC_BAR_LIST" shared_control)
string(FIND "${header}" "IDD_NEW" shared_dialog)
if(NOT result EQUAL 0 OR included EQUAL -1 OR own EQUAL -1 OR NOT shared_control EQUAL -1
   OR NOT shared_dialog EQUAL -1)
  message(FATAL_ERROR "the program's header with shared documents:\n${output}${header}")
endif()
set(shared "")
generate(common_dialogs.json "${common}")
foreach(line "inline constexpr int IDC_BAR_LIST = 2040;" "inline constexpr int IDD_NEW = 3100;")
  string(FIND "${header}" "${line}" at)
  if(NOT result EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "the shared header lacks \"${line}\":\n${output}${header}")
  endif()
endforeach()
set(moved_bar_list [=[{"dialogs": [{"id": 11406, "size": [1, 1], "controls": [
  {"kind": "listbox", "name": "IDC_BAR_LIST", "id": 2041, "rect": [0, 0, 1, 1]}]}]}]=])
set(shared "-DCOMMON=${WORK}/common_dialogs.json" -DCOMMON_HEADER=resources/common/CommonIds.h)
generate(p_dialogs.json "${moved_bar_list}")
expect_failure("a shared name with another id" "IDC_BAR_LIST is 2041 here and 2040 in common_dialogs.json, controls")
