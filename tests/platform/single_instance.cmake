# The single-instance guard between real processes: the holder program takes the
# lock in a process of its own.
add_executable(tarnwell_single_instance_holder ${CMAKE_CURRENT_LIST_DIR}/single_instance_holder.cpp)
target_link_libraries(tarnwell_single_instance_holder PRIVATE tarnwell_single_instance)
target_sources(tarnwell_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/single_instance_test.cpp)
target_link_libraries(tarnwell_platform_tests PRIVATE tarnwell_single_instance)
target_compile_definitions(tarnwell_platform_tests PRIVATE
  TARNWELL_SINGLE_INSTANCE_HOLDER="$<TARGET_FILE:tarnwell_single_instance_holder>")
add_dependencies(tarnwell_platform_tests tarnwell_single_instance_holder)
