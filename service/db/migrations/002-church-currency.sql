-- Every church of the system is in the US and keeps its money in dollars: churches made before the
-- currency row existed get it, so the finance program shows dollars on a new profile.
-- Safe to run at every start: a church that has the row keeps it as it is.
SET NAMES utf8mb4;
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel)
  SELECT DISTINCT c.churchcode, 30, '0', '', 'USD', 0
    FROM CodeList c
   WHERE c.CodeID = 5 AND c.churchcode <> 'common'
     AND NOT EXISTS (SELECT 1 FROM CodeList k WHERE k.churchcode = c.churchcode AND k.CodeID = 30);
