-- Materials by name, read into blockTable.materials at each level load. The names wood, rock
-- and light choose the native rolling sounds; immovable blocks never move.
wood = { density = 0.6, friction = 0.8, restitution = 0.15, hitSound = "hit_wood", breakSound = "break_wood", particles = "splinters" }
rock = { density = 2.2, friction = 0.9, restitution = 0.05, hitSound = "hit_stone", breakSound = "break_stone", particles = "pebbles" }
light = { density = 0.9, friction = 0.4, restitution = 0.1, hitSound = "hit_glass", breakSound = "break_glass", particles = "shards" }
immovable = { density = 0, friction = 0.9, restitution = 0 }
marble = { density = 3.0, friction = 0.5, restitution = 0.35 }
