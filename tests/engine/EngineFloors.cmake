# The engine's floors, bottom up: what each folder of engine/ may include (tests/Floors.cmake).
set(floor_base base)
set(floor_time base time)
set(floor_services base services)
set(floor_render base services render)
set(floor_text base services text)
# The scene graph's floor: nodes, actions, touches and text labels use one another.
set(scene_floor base time services render text actions scene input)
set(floor_actions ${scene_floor})
set(floor_scene ${scene_floor})
set(floor_input ${scene_floor})
set(floor_ui ${scene_floor} ui)
# The top floor (scene manager, transitions, view, application, the engine's state) sees everything.
set(floor_core ${scene_floor} ui core)
