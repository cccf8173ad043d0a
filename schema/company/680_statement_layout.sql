-- The transaction statement's default layout, under the company's own owner '' like the other list
-- screens' defaults: date, route, tonnage, vehicle, goods and the sales amount, as wide together as the
-- printed statement's table.
INSERT INTO 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) SELECT '', '거래명세서', '기본출력폼', '1,5,6,8,4,12,15,', '1200,2200,2200,900,1400,1300,1400,' WHERE NOT EXISTS (SELECT 1 FROM 출력폼 WHERE 사용자 = '' AND 구분 = '거래명세서' AND 제목 = '기본출력폼');
