# The cycle finder of cmake/Layers.cmake on small graphs: run by ctest as
# cmake -DMOPT_SOURCE_DIR=<root> -P tests/cmake/LayersTest.cmake; any mistake fails the run.
cmake_minimum_required(VERSION 3.25)
include(${MOPT_SOURCE_DIR}/cmake/Layers.cmake)

# expect_cycle(<expected> <edges>...): each edge "a>b"; the nodes are those the edges name.
function(expect_cycle expected)
  set(nodes "")
  foreach(edge IN LISTS ARGN)
    string(REPLACE ">" ";" ends ${edge})
    list(GET ends 0 from)
    list(GET ends 1 to)
    list(APPEND MOPT_EDGES_${from} ${to})
    list(APPEND nodes ${from} ${to})
  endforeach()
  list(REMOVE_DUPLICATES nodes)
  mopt_find_cycle(found ${nodes})
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "edges ${ARGN}: expected the cycle \"${expected}\", found \"${found}\"")
  endif()
endfunction()

expect_cycle("" "app>game" "game>gr" "game>img" "gr>img" "img>pixel" "gr>pixel")
expect_cycle("gr -> img -> gr" "gr>img" "img>gr")
expect_cycle("a -> a" "a>a")
expect_cycle("fw -> pf -> x -> fw" "app>fw" "fw>pf" "pf>x" "x>fw" "app>pf")
# A node that only leads into a cycle is not part of the answer.
expect_cycle("b -> c -> b" "a>b" "b>c" "c>b" "c>d")
