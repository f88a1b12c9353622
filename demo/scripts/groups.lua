-- Groups of block definitions, read into blockTable.groups at each level load: the order in
-- which a level editor offers them.
wood = { "wood_square", "wood_small", "wood_plank", "wood_beam", "wood_ball", "wood_wedge" }
stone = { "stone_square", "stone_small", "stone_plank", "stone_beam", "stone_ball", "stone_wedge" }
glass = { "glass_square", "glass_small", "glass_plank", "glass_beam", "glass_ball", "glass_wedge" }
grumblers = { "grumbler_small", "grumbler_big", "grumbler_boss" }
