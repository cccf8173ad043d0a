-- The business number of the client each shipper account belongs to. The number itself lives with the
-- client in the company's own database (거래처정보.사업자번호); the accounts keep a copy that the shipper
-- order inquiry brings in step, so that the orders' view can show it and be searched by it.
ALTER TABLE 화주아이디 ADD COLUMN 사업자번호 VARCHAR(50);

DROP VIEW IF EXISTS vw_화주오더;
CREATE VIEW IF NOT EXISTS vw_화주오더 AS
  SELECT o.*, h.거래처명 AS 화주거래처명, h.사업자번호 AS 사업자번호, h.전화번호 AS 전화번호,
         h.휴대폰 AS 휴대폰
    FROM 화물오더 o LEFT JOIN 화주아이디 h ON h.화주아이디 = o.작성아이디;
