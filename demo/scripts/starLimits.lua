-- Scores needed for one, two and three stars, by level name. Read into the table "starTable".
level1 = { 3000, 6000, 9000 }
