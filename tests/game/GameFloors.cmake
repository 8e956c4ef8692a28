# The game's floors, bottom up: what each folder of Classes/ may include (tests/Floors.cmake).
# state/ (the shared variables, the scene routes) at the bottom; the shared mechanisms and the
# item grids; the camera; the scenes, none of which sees another; app/ on top, the one that does.
set(floor_state state)
set(floor_grid grid)
set(floor_common state common)
set(floor_photo state common photo)
set(scene_floor state common grid photo)
set(floor_front ${scene_floor} front)
set(floor_spa ${scene_floor} spa)
set(floor_makeup ${scene_floor} makeup)
set(floor_dressup ${scene_floor} dressup)
set(floor_app ${scene_floor} front spa makeup dressup app)
