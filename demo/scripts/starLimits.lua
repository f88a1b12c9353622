-- Scores needed for one, two and three stars, by level key. Read into the table "starTable".
level1 = { 12000, 20000, 30000 }
level2 = { 15000, 25000, 35000 }
level3 = { 20000, 26000, 32000 }
