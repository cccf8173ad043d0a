-- The dispatch records with the kind of their vehicle, for the transport status lists. A record whose
-- vehicle is not (or no longer) in 차량정보 counts as another vehicle (차량구분 1).
CREATE VIEW vw_배차일보 AS
SELECT a.*, coalesce(v.차량구분, 1) AS 차량구분
FROM 배차일보 a
LEFT JOIN 차량정보 v ON v.차량번호 = a.차량번호;
