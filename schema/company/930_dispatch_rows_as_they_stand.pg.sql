-- The first column of a query's first row (NULL when it has none) as the rows stand when it is asked, with
-- up to four values ($1 to $4). A statement reads every row as it stood when the statement began, also
-- after it has waited for a lock; a function that may change data reads with a view of its own, taken
-- at each of its queries. A dispatch save asks it what the vehicle and the rate hold once it holds its
-- day's number, the wait for which may be long enough for the vehicle screen to save meanwhile. It reads
-- with the rights of whoever calls it.
CREATE OR REPLACE FUNCTION 지금값(질의 TEXT, 값1 TEXT, 값2 TEXT, 값3 TEXT, 값4 TEXT) RETURNS TEXT
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  결과 TEXT;
BEGIN
  EXECUTE 질의 INTO 결과 USING 값1, 값2, 값3, 값4;
  RETURN 결과;
END
$$;
